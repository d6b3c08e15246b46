#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "fx/AudioController.h"
#include "platform/SystemInfo.h"
#include "scene/DrawLayers.h"
#include "scene/FieldLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/FieldArt.h"
#include "scene/art/UiArt.h"
#include "scene/art/UiCircleMask.h"
#include "scene/art/UiGuideLines.h"
#include "services/ADS.h"
#include "services/DailyChallenge.h"
#include "services/RunRank.h"
#include "ui/GetChild.h"
#include "ui/MainScreenSettings.h"
#include "ui/RunResultView.h"
#include "ui/ScaleAndPosition.h"
#include "ui/SearchCoordTest.h"
#include "ui/Strings.h"
#include "ui/UIController.h"
#include "ui/UpDownSizeButton.h"

namespace sw {

namespace {
constexpr float kCircleY = 3.9f;
constexpr float kStartButtonSize = 1.1f;
constexpr float kSideButtonSize = UiArt::kSideButtonSize;
constexpr float kCircleRadius = 2.0f;
// The run's score label: its font (as UIController sizes it) and its place under the top.
constexpr float kScoreFontFraction = 0.18518518f;
constexpr float kScoreDrop = 1.3f;
// The result's score stands a little lower; the held score sinks to it.
constexpr float kResultScoreDrop = 1.75f;

struct Ui {
  eng::Scene& scene;
  UIController* ui;
  MainScreenSettings* menu;
  const Strings& text;
};

// Labels over the field get a dark rim: the blocks behind them can be as light as the text.
eng::Text* Outlined(eng::Scene& scene, eng::Text* label) {
  label->outlinePixels = std::max(1.5f, static_cast<float>(scene.MainCamera().screenWidth) / 270.0f);
  return label;
}

// The free lane between the columns, less a margin: no label over the field reaches a column.
float LaneHalfWidth() { return FieldLayout::kInnerEdge - 0.12f; }

// A round menu button: image, press feedback and the click sound, then the bound operation.
eng::Button* MenuButton(Ui& u, const char* name, eng::GameObject* group, const eng::Sprite* sprite, float size) {
  eng::GameObject* go = u.scene.CreateObject(name, group);
  eng::Image* image = AddImage(go, sprite, {size, size}, layer::kMenuButton, true);
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] { ClickSound(); });
  u.ui->allButton.push_back(image);
  return button;
}

eng::Button* SideButton(Ui& u, const char* name, eng::GameObject* group, const eng::Sprite* sprite) {
  return MenuButton(u, name, group, sprite, kSideButtonSize);
}

void BuildLeftButtons(Ui& u, eng::GameObject* group) {
  eng::Scene& s = u.scene;
  UIController* ui = u.ui;
  eng::Button* sound = SideButton(u, tap::kSoundButton, group, nullptr);
  sound->onClick.Subscribe([ui] { ui->ToggleSound(); });
  ui->musicButtonImage = sound->TargetImage();
  eng::Button* achievements = SideButton(u, tap::kAchievementsButton, group, UiArt::Trophy(s, kSideButtonSize));
  achievements->onClick.Subscribe([ui] { ui->OpenAchievements(); });
  eng::Button* leaderboard = SideButton(u, tap::kLeaderboardButton, group, UiArt::Podium(s, kSideButtonSize));
  leaderboard->onClick.Subscribe([ui] { ui->OpenLeaderboard(); });
  u.menu->leftButtons = {sound->gameObject(), achievements->gameObject(), leaderboard->gameObject()};

  // The circle's fourth left slot (255 degrees) would overlap the start button, so the social
  // button sits above the three laid-out ones, on the same circle.
  eng::Button* social = SideButton(u, tap::kSocialButton, group, nullptr);
  social->onClick.Subscribe([ui] { ui->OpenVkGroup(); });
  const float a = 135.0f * eng::kDeg2Rad;
  social->gameObject()->SetPosition({kCircleRadius * std::cos(a), kCircleY + kCircleRadius * std::sin(a), 0});
  ui->socialsSprite = social->TargetImage();
  ui->vkontakteIcon = UiArt::VkIcon(s, kSideButtonSize);
  ui->facebookIcon = UiArt::FacebookIcon(s, kSideButtonSize);
  social->TargetImage()->sprite = ui->facebookIcon;
}

void BuildRightButtons(Ui& u, eng::GameObject* group) {
  eng::Scene& s = u.scene;
  UIController* ui = u.ui;
  eng::Button* share = SideButton(u, tap::kShareButton, group, UiArt::Share(s, kSideButtonSize));
  share->onClick.Subscribe([ui] { ui->ShareGame(); });
  eng::Button* chest = SideButton(u, tap::kChestButton, group, UiArt::Chest(s, kSideButtonSize));
  chest->onClick.Subscribe([ui] { ui->OpenLootBoxesMenu(); });
  eng::Button* video = SideButton(u, tap::kVideoButton, group, UiArt::Video(s, kSideButtonSize));
  video->onClick.Subscribe([] {
    ADS::instance->ShowVideoAds();
  });
  DressVideoButton(s, video);
  u.menu->rightButtons = {share->gameObject(), chest->gameObject(), video->gameObject()};
  // Mirrors the social button: above the three laid-out ones, on the same circle. The settings
  // screen subscribes to it.
  eng::Button* settings = SideButton(u, tap::kSettingsButton, group, UiArt::Gear(s, kSideButtonSize));
  const float a = 45.0f * eng::kDeg2Rad;
  settings->gameObject()->SetPosition({kCircleRadius * std::cos(a), kCircleY + kCircleRadius * std::sin(a), 0});
}

// Under the start button, riding with it; its keeper stays active while it comes and goes.
void BuildDailyButton(Ui& u, eng::GameObject* start) {
  eng::Scene& s = u.scene;
  const eng::Vec2 size{2.6f, 0.5f};
  eng::GameObject* go = s.CreateObject(tap::kDailyButton, start);
  go->SetLocalPosition({0, -kStartButtonSize * 0.5f - 0.45f, 0});
  eng::Image* image = AddImage(go, UiArt::Panel(s, size.x, size.y), size, layer::kMenuButton, true);
  u.ui->allButton.push_back(image);
  AddText(s.CreateObject("dailyLabel", go), std::string(u.text.Get("dailyButton")), FontSize(s, 0.036f), UiArt::kTitle,
          layer::kMenuText);
  go->AddComponent<UpDownSizeButton>();
  auto* keeper = s.CreateObject("DailyChallenge")->AddComponent<DailyChallenge>();
  keeper->button = go;
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([keeper] { keeper->Play(); });
  go->SetActive(false);
}

void BuildStartButton(Ui& u) {
  // A root of its own: the opening slides it down on its own.
  eng::GameObject* go = Place(u.scene, tap::kStartButton, nullptr, {0, kCircleY - 1.8f});
  eng::Image* image = AddImage(go, UiArt::PlayButton(u.scene, kStartButtonSize), {kStartButtonSize, kStartButtonSize},
                               layer::kMenuButton, true);
  // Among the menu buttons, so that it too stays off while the collection is shown.
  u.ui->allButton.push_back(image);
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] { ClickSound(); });
  u.ui->startButton = button;
  u.menu->startButton = go;
  BuildDailyButton(u, go);
}

void CoinLabel(eng::Scene& scene, eng::GameObject* parent, eng::Vec2 at, int order, eng::Text** out) {
  const float icon = 0.34f;
  AddImage(Place(scene, "coinIcon", parent, {at.x - 0.42f, at.y}), UiArt::Coin(scene, icon), {icon, icon}, order,
           false);
  *out = AddText(Place(scene, "coins", parent, {at.x + 0.12f, at.y}), "0", FontSize(scene, 0.055f), UiArt::kLabel,
                 order + 10);
}

// Confetti over the big score when a run set a new best.
eng::ParticleSystem* Confetti(eng::Scene& s, eng::GameObject* parent, eng::Vec2 at) {
  auto* ps = Place(s, "confetti", parent, at)->AddComponent<eng::ParticleSystem>();
  ps->maxParticles = 48;
  ps->burst = 40;
  ps->lifetime = 1.1f;
  ps->speedMin = 1.5f;
  ps->speedMax = 4.0f;
  ps->gravity = {0, -5};
  ps->sizeStart = 0.12f;
  ps->sizeEnd = 0.06f;
  ps->radius = 0.4f;
  ps->colorStart = UiArt::kTitle;
  ps->colorEnd = eng::Color::Rgba8(255, 92, 120, 0);
  ps->sortingOrder = layer::kMenuText + 2;
  return ps;
}

// The result moment, in the place of the title after a run: the run's score as big as the
// run showed it and where the held score comes to rest, then how it stands against the best,
// the run's coins and blocks, the best score under them, a free line for a rank and a free row
// (inside the circle's top, between its buttons) for more buttons.
void BuildResult(Ui& u, eng::GameObject* up, float top, eng::GameObject* title, eng::GameObject* bestCaption,
                 eng::GameObject* bestScore) {
  eng::Scene& s = u.scene;
  eng::GameObject* root = Place(s, "runResult", up, {0, top});
  auto* view = root->AddComponent<RunResultView>();
  const auto line = [&](const char* name, float y, const char* key, float fraction, eng::Color colour) {
    eng::Text* t = AddText(Place(s, name, root, {0, top - y}), key ? std::string(u.text.Get(key)) : std::string(),
                           FontSize(s, fraction), colour, layer::kMenuText);
    t->maxWidth = 2 * LaneHalfWidth() + 0.6f;
    return t;
  };
  view->caption = line("resultCaption", 0.95f, "resultCaption", 0.042f, UiArt::kCaption);
  view->score = line("lastScore", kResultScoreDrop, nullptr, kScoreFontFraction, UiArt::kLabel);
  eng::Text* mark = line("newBest", 2.7f, "newBest", 0.055f, UiArt::kTitle);
  view->newBestMark = mark->gameObject();
  view->gap = line("resultGap", 2.7f, nullptr, 0.042f, UiArt::kCaption);
  view->stats = line("resultStats", 3.2f, nullptr, 0.042f, UiArt::kLabel);
  view->rankLine = line("rankLine", 4.75f, nullptr, 0.04f, UiArt::kCaption);
  view->buttonsRow = Place(s, "resultButtons", root, {0, top - 5.3f});
  view->confetti = Confetti(s, root, {0, top - kResultScoreDrop});
  view->gapFormat = std::string(u.text.Get("resultGap"));
  view->tieText = std::string(u.text.Get("resultTie"));
  view->statsFormat = std::string(u.text.Get("resultStats"));
  view->language = std::string(u.text.Code());
  view->title = title;
  view->bestCaption = bestCaption;
  view->bestScore = bestScore;
  view->bestCaptionResultAt = {0, top - 3.7f};
  view->bestScoreResultAt = {0, top - 4.2f};
  u.ui->runResult = view;
}

// Title, best score and coins: they slide up and out when a run begins.
void BuildUpElements(Ui& u) {
  eng::Scene& s = u.scene;
  eng::GameObject* up = s.CreateObject("upElements");
  u.menu->upElements = up;
  const float top = s.MainCamera().center.y + s.MainCamera().halfHeight;
  const float right = s.MainCamera().HalfWidth();
  eng::Text* title = AddText(Place(s, "title", up, {0, top - 1.55f}), std::string(u.text.Get("title")),
                             FontSize(s, 0.125f), UiArt::kTitle, layer::kMenuText);
  title->maxWidth = 2 * right - 0.3f;
  eng::Text* caption = AddText(Place(s, "bestCaption", up, {0, top - 2.55f}), std::string(u.text.Get("bestCaption")),
                               FontSize(s, 0.042f), UiArt::kCaption, layer::kMenuText);
  caption->maxWidth = 2 * right - 0.3f;
  u.ui->bestScoreText =
      AddText(Place(s, "bestScore", up, {0, top - 3.15f}), "0", FontSize(s, 0.09f), UiArt::kLabel, layer::kMenuText);
  CoinLabel(s, up, {right - 0.75f, top - 0.45f}, layer::kMenu, &u.ui->coinsStartText);
  BuildResult(u, up, top, title->gameObject(), caption->gameObject(), u.ui->bestScoreText->gameObject());
  // Across from the coins, the one corner the menu leaves free; its keeper stays active while
  // the label comes and goes.
  auto* rank = s.CreateObject("RunRank")->AddComponent<RunRank>();
  rank->label = AddText(Place(s, "worldRank", up, {-right + 1.0f, top - 0.45f}), "", FontSize(s, 0.042f),
                        UiArt::kTitle, layer::kMenuText);
  rank->format = std::string(u.text.Get("lbRunRank"));
  rank->label->gameObject()->SetActive(false);
}

// Between the columns, so no block hides a heart. Each heart stands on an empty one, so a lost
// life leaves a dark place; both sit over the shield icons, so that the lives can be counted
// while a shield is on.
void BuildHearts(Ui& u, eng::GameObject* hud, float top) {
  const float size = 0.42f;
  const float step = 0.5f;
  const float first = -LaneHalfWidth() + size * 0.5f;
  const eng::Sprite* heart = UiArt::Heart(u.scene, size);
  for (int i = 0; i < 3; ++i) {
    const std::string name = "heart" + std::to_string(i);
    const eng::Vec2 at{first + step * static_cast<float>(i), top - 0.45f};
    eng::Image* place = AddImage(Place(u.scene, ("heartPlace" + std::to_string(i)).c_str(), hud, at), heart,
                                 {size, size}, layer::kHud + 7, false);
    place->color = eng::Color{0.05f, 0.04f, 0.1f, 0.55f};
    eng::GameObject* go = Place(u.scene, name.c_str(), hud, at);
    u.ui->redHeart[i] = AddImage(go, heart, {size, size}, layer::kHud + 8, false);
  }
}

// A block as the field shows it, small: body in the block's colour, its symbol on top.
void HintBlock(eng::Scene& s, eng::GameObject* parent, eng::Vec2 at, const eng::Sprite* body, eng::Color colour,
               const eng::Sprite* symbol) {
  const eng::Vec2 size{0.46f, 0.36f};
  eng::Image* image = AddImage(Place(s, "hintBlock", parent, at), body, size, layer::kHud + 2, false);
  image->color = colour;
  if (symbol != nullptr) AddImage(Place(s, "hintSymbol", parent, at), symbol, {0.28f, 0.28f}, layer::kHud + 3, false);
}

eng::Text* HintLine(Ui& u, const char* name, eng::GameObject* parent, eng::Vec2 at, float width, const char* key,
                    float fraction, eng::Color colour) {
  eng::Text* line = AddText(Place(u.scene, name, parent, at), std::string(u.text.Get(key)), FontSize(u.scene, fraction),
                            colour, layer::kHud + 10);
  line->maxWidth = width;
  return Outlined(u.scene, line);
}

// The first run's hint, between the columns: how to throw (either half of the screen; the
// arrow keys only where keys are the input), then each block as the field draws it with what
// breaking it brings, and the black one to leave alone. The arrows stand in the two halves
// that throw.
void BuildTutorial(Ui& u, eng::GameObject* hud, float y) {
  eng::Scene& s = u.scene;
  const float lane = 2 * LaneHalfWidth();
  eng::GameObject* hint = Place(s, "tutorial", hud, {0, y});
  AddText(hint, std::string(u.text.Get("tutorial")), FontSize(s, 0.046f), UiArt::kLabel, layer::kHud + 10);
  eng::Text* first = hint->GetComponent<eng::Text>();
  first->maxWidth = lane;
  Outlined(s, first);
  constexpr float kKeysLine = 0.45f;
  u.ui->tutorialKeys = HintLine(u, "hintKeys", hint, {0, y - kKeysLine}, lane, "hintKeys", 0.04f, UiArt::kLabel)->gameObject();
  // Local position (0, 0) under the hint while the keys line shows.
  eng::GameObject* body = Place(s, "hintBody", hint, {0, y});
  u.ui->tutorialBody = body;
  u.ui->tutorialKeysLine = kKeysLine;
  HintLine(u, "hintHit", body, {0, y - 1.0f}, lane, "hintHit", 0.04f, UiArt::kLabel);
  const eng::Sprite* colourBody = FieldArt::ColourBody(s);
  const struct {
    const char* name;
    eng::Color colour;
    const eng::Sprite* symbol;
  } kinds[] = {{"hintWhite", FieldArt::kWhite, nullptr},
               {"hintGold", FieldArt::kGold, FieldArt::CoinSymbol(s)},
               {"hintShield", FieldArt::kImmun, FieldArt::ShieldSymbol(s)},
               {"hintSkull", FieldArt::kDebuff, FieldArt::SkullSymbol(s)}};
  const float iconX = -LaneHalfWidth() + 0.3f;
  const float textX = iconX + 0.3f + (lane - 0.6f) * 0.5f;
  float row = y - 1.5f;
  for (const auto& kind : kinds) {
    HintBlock(s, body, {iconX, row}, colourBody, kind.colour, kind.symbol);
    HintLine(u, kind.name, body, {textX, row}, lane - 0.7f, kind.name, 0.038f, UiArt::kLabel);
    row -= 0.45f;
  }
  // A light frame behind the black block, which the night sky would swallow.
  row -= 0.1f;
  AddImage(Place(s, "hintFrame", body, {iconX, row}), nullptr, {0.52f, 0.42f}, layer::kHud + 1, false)->color =
      UiArt::kLabel.WithAlpha(0.45f);
  HintBlock(s, body, {iconX, row}, FieldArt::BlackBody(s), eng::Color{}, nullptr);
  HintLine(u, "hintAvoid", body, {textX, row}, lane - 0.7f, "hintAvoid", 0.038f, UiArt::kLabel);
  const float arrow = 0.5f;
  const float x = LaneHalfWidth() - arrow * 0.6f;
  const float arrowY = y - 4.0f;
  AddImage(Place(s, "arrowLeft", hint, {-x, arrowY}), UiArt::Arrow(s, arrow, false), {arrow, arrow}, layer::kHud, false);
  AddImage(Place(s, "arrowRight", hint, {x, arrowY}), UiArt::Arrow(s, arrow, true), {arrow, arrow}, layer::kHud, false);
  hint->SetActive(false);
  u.ui->tutorial = hint;
}

// Score, hearts, coins of the run and the hint; hidden by the mask while the menu is shown.
void BuildHud(Ui& u) {
  eng::Scene& s = u.scene;
  eng::GameObject* hud = s.CreateObject("hud");
  const float top = s.MainCamera().center.y + s.MainCamera().halfHeight;
  const float right = s.MainCamera().HalfWidth();
  u.ui->scoreStartText =
      Outlined(s, AddText(Place(s, "score", hud, {0, top - kScoreDrop}), "0", 100, UiArt::kLabel, layer::kHud + 10));
  u.ui->heldScoreOrder = layer::kHeldScore;
  u.ui->heldScoreSink = kResultScoreDrop - kScoreDrop;
  BuildHearts(u, hud, top);
  // The run's coins sit inside the right column's edge, as the hearts do on the left.
  const float coinsX = std::min(right - 0.75f, LaneHalfWidth() - 0.55f);
  CoinLabel(s, hud, {coinsX, top - 0.45f}, layer::kHud, &u.ui->moneyTextBG);
  u.ui->moneyTextBG->maxWidth = 0.85f;
  Outlined(s, u.ui->moneyTextBG);
  BuildTutorial(u, hud, top - 2.5f);
}

void BuildMask(Ui& u) {
  eng::GameObject* mask = Place(u.scene, "circleMask", nullptr, {0, kCircleY});
  auto* painter = mask->AddComponent<UiCircleMask>();
  painter->color = UiArt::kMenuBackground;
  painter->rimColor = eng::Color::Rgba8(118, 108, 196, 160);
  painter->sortingOrder = layer::kMask;
  u.menu->SetCircleMaskTransform(mask);
}

// The touch-catching background is also the object that the transitions scale to the screen.
eng::GameObject* BuildBackground(eng::Scene& scene) {
  eng::GameObject* bg = Place(scene, "backgroundGO", nullptr, scene.MainCamera().center);
  // Scaled to 10 units high at creation; 1.2 makes it reach past the 11.2-unit view, so no
  // touch slips past the menu to the throw buttons underneath.
  auto* image = AddImage(bg, nullptr, {1, 1.2f}, layer::kMenu, true);
  image->color = UiArt::kMenuBackground.WithAlpha(0);
  bg->AddComponent<eng::Animator>();
  return bg;
}

void BuildDiagnostics(eng::Scene& scene, eng::GameObject* leftGroup) {
  leftGroup->AddComponent<GetChild>();
  eng::GameObject* probe = scene.CreateObject("searchCoordTest");
  eng::GameObject* marker = scene.CreateObject("coordMarker", probe);
  auto* search = probe->AddComponent<SearchCoordTest>();
  search->coord = marker;
  search->drawLines = true;
  auto* lines = probe->AddComponent<UiGuideLines>();
  lines->probe = search;
  lines->sortingOrder = layer::kGuideLines;
}
}  // namespace

void BuildUi(eng::Scene& scene, const SceneOptions& options) {
  eng::GameObject* bg = BuildBackground(scene);
  auto* menu = bg->AddComponent<MainScreenSettings>();
  eng::GameObject* root = scene.CreateObject("UI");
  auto* ui = root->AddComponent<UIController>();
  root->AddComponent<ScaleAndPosition>();
  ui->backgroundGO = bg;
  Ui u{scene, ui, menu, SceneStrings(scene)};

  BuildHud(u);
  BuildMask(u);
  eng::GameObject* left = scene.CreateObject("leftElements");
  eng::GameObject* right = scene.CreateObject("rightElements");
  menu->leftElements = left;
  menu->rightElements = right;
  BuildLeftButtons(u, left);
  BuildRightButtons(u, right);
  BuildStartButton(u);
  BuildUpElements(u);
  if (options.dev) BuildDiagnostics(scene, left);
}

namespace {

// The mask paints the menu background around its hole: what lies outside the hole and under
// the mask is not seen.
bool HiddenByMask(const eng::Text& label, const std::vector<eng::Renderer*>& drawn) {
  const eng::Vec2 at = label.gameObject()->Position().xy();
  for (const eng::Renderer* r : drawn) {
    const auto* mask = dynamic_cast<const UiCircleMask*>(r);
    if (mask == nullptr || mask->sortingOrder <= label.sortingOrder || mask->color.a <= 0) continue;
    const eng::GameObject& o = *mask->gameObject();
    const float hole = 2.0f * std::fabs(o.LossyScale().x);
    if ((at - o.Position().xy()).Length() > hole) return true;
  }
  return false;
}

bool OnScreen(const eng::Camera& cam, eng::Vec2 at) {
  return std::fabs(at.x - cam.center.x) <= cam.HalfWidth() && std::fabs(at.y - cam.center.y) <= cam.halfHeight;
}

// Every text drawn now, in draw order: active, not empty, not transparent, its centre on the
// screen and not under the closed part of the mask.
nlohmann::json DescribeLabels(const eng::Scene& scene) {
  std::vector<eng::Renderer*> drawn;
  scene.CollectRenderers(drawn);
  nlohmann::json labels = nlohmann::json::array();
  for (const eng::Renderer* r : drawn) {
    const auto* label = dynamic_cast<const eng::Text*>(r);
    if (label == nullptr || label->text.empty() || label->color.a <= 0) continue;
    if (!OnScreen(scene.MainCamera(), label->gameObject()->Position().xy()) || HiddenByMask(*label, drawn)) continue;
    labels.push_back({{"name", label->gameObject()->Name()}, {"text", label->text}});
  }
  return labels;
}

}  // namespace

bool MenuAtRest(eng::Scene& scene) {
  (void)scene;
  const UIController* ui = UIController::instance;
  if (ui == nullptr) return true;
  if (MainScreenSettings::instance != nullptr && MainScreenSettings::instance->IsClosing()) return false;
  for (const eng::Image* image : ui->allButton) {
    if (image != nullptr && !image->raycastTarget) return false;
  }
  return true;
}

void DescribeUi(eng::Scene& scene, nlohmann::json& out) {
  out["labels"] = DescribeLabels(scene);
  if (GameCore::instance != nullptr) out["sound"] = GameCore::instance->Sound();
  if (const UIController* ui = UIController::instance) {
    bool all = true;
    for (const eng::Image* image : ui->allButton) all = all && image != nullptr && image->raycastTarget;
    out["menuInteractable"] = all;
  }
  if (const MainScreenSettings* menu = MainScreenSettings::instance) {
    if (const eng::GameObject* mask = menu->CircleMaskTransform()) out["circleMaskScale"] = mask->LocalScale().x;
  }
  nlohmann::json muted = nlohmann::json::array();
  if (const AudioController* audio = AudioController::instance) {
    for (const eng::AudioSource* source : audio->allAudio) muted.push_back(source->Mute());
  }
  out["audioMuted"] = muted;
}

}  // namespace sw
