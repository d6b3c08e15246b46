#include "ui/UIController.h"

#include <cmath>
#include <string>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/SpriteRenderer.h"
#include "field/SpawnBlockController.h"
#include "fx/AudioController.h"
#include "services/GPGSIds.h"
#include "throwing/ThrowObjectController.h"
#include "ui/LootBoxController.h"
#include "ui/MainScreenSettings.h"
#include "ui/RunResultView.h"
#include "ui/SettingsController.h"
#include "ui/ShareRecord.h"
#include "ui/TailController.h"

namespace sw {

namespace {
// 200 / 1080: the score label is 200 px tall on a 1080-pixel-wide screen.
constexpr float kScoreFontPerPixel = 0.18518518f;
constexpr double kAchievementDone = 100;
constexpr float kWonSkinWhitenSeconds = 2.0f;
constexpr float kLootMenuSlideSeconds = 0.8f;
constexpr float kPageFadeSeconds = 0.2f;
constexpr float kHeldScoreSinkSeconds = 0.8f;
// The start button while the closing runs: greyed and see-through, so it does not look ready.
constexpr eng::Color kStartWaitingTint{0.55f, 0.55f, 0.62f, 0.55f};
constexpr float kStartReadyPop = 1.15f;
constexpr float kStartReadyPopSeconds = 0.18f;
constexpr float kSkinLockedSeconds = 2.0f;
constexpr eng::Color kSkinLockedColour = eng::Color::Rgba8(255, 200, 120);

eng::Image* ImageOf(const eng::Animator* animator) {
  return animator != nullptr ? animator->gameObject()->GetComponent<eng::Image>() : nullptr;
}

eng::Image* ImageOf(const eng::Button* button) {
  return button != nullptr ? button->gameObject()->GetComponent<eng::Image>() : nullptr;
}

void SetRaycast(eng::Image* image, bool on) {
  if (image != nullptr) image->raycastTarget = on;
}

void SetInteractable(eng::Button* button, bool on) {
  if (button != nullptr) button->interactable = on;
}

void SetX(eng::GameObject* go, float x) {
  if (go == nullptr) return;
  const eng::Vec3 p = go->Position();
  go->SetPosition({x, p.y, p.z});
}

bool IsRussianSpeaking(const std::string& lang) { return lang == "ru" || lang == "uk" || lang == "be"; }
}  // namespace

void UIController::Awake() {
  // A second controller still lays out its references, as the first one did.
  Register();
  if (backgroundGO != nullptr) backgroundAnimator = backgroundGO->GetComponent<eng::Animator>();
  if (chest != nullptr) chestAnimator = chest->GetComponent<eng::Animator>();
  if (chest2 != nullptr) chest2Animator = chest2->GetComponent<eng::Animator>();

  const eng::Camera& cam = scene().MainCamera();
  xPosCam = cam.ScreenToWorldPoint({0, 0, 0}).x;
  sizeDisplayX = cam.ScreenToWorldPoint({static_cast<float>(cam.screenWidth), static_cast<float>(cam.screenHeight), 0}).x;

  if (lootBoxesMenuGO != nullptr) {
    const eng::Vec3 p = lootBoxesMenuGO->Position();
    lootBoxesStartPos = {-2.0f * sizeDisplayX, p.y, p.z};
    lootBoxesMenuGO->SetPosition(lootBoxesStartPos);
  }
  if (scoreStartText != nullptr) {
    scoreStartText->fontSize = static_cast<int>(std::ceil(static_cast<float>(cam.screenWidth) * kScoreFontPerPixel));
  }
}

void UIController::Start() {
  if (startButton != nullptr) startButton->onClick.Subscribe([this] { StartGame(); });
  const eng::SystemInfo* system = scene().platform().system;
  isRussian = system != nullptr && IsRussianSpeaking(system->Language());
  if (socialsSprite != nullptr) socialsSprite->sprite = isRussian ? vkontakteIcon : facebookIcon;
}

// The start button takes touches again as soon as a run ends, while the menu is still coming
// back. A press then would start a run that the closing's field reset stops under the player
// (conveyor halted, mask reopened over the field), so it is ignored until the reset is done.
void UIController::StartGame() {
  if (MainScreenSettings::instance->IsClosing()) return;
  LayOutRunField();
  OpenBackground();
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs != nullptr && !prefs->HasKey("Tutorial")) {
    prefs->SetString("Tutorial", "Success");
    if (tutorial != nullptr) tutorial->SetActive(true);
    const eng::SystemInfo* system = scene().platform().system;
    const bool keys = system == nullptr || !system->TouchInput();
    if (tutorialKeys != nullptr) tutorialKeys->SetActive(keys);
    if (tutorialBody != nullptr) tutorialBody->SetLocalPosition({0, keys ? 0.0f : tutorialKeysLine, 0});
  }
  for (eng::Image* heart : redHeart) {
    if (heart != nullptr) heart->color = heart->color.WithAlpha(1);
  }
}

// Each run is laid out afresh from its own random sequence at the press, so it depends on its
// seed and its presses alone, not on the runs and chests before it. The menu's circle shrinks
// over the field in the same moment, so the change is hardly seen.
void UIController::LayOutRunField() {
  if (eng::Random* random = scene().platform().random) random->BeginRun();
  SpawnBlockController::ReturnBlocksToPool(0);
  SpawnBlockController::ReturnBlocksToPool(1);
  if (SpawnBlockController* spawner = SpawnBlockController::instance) {
    spawner->ResetCountBlock();
    spawner->ResetSpawnRules();
    spawner->StartSpawnBlocksWithCheckCollisionNew();
  }
  if (GameCore::instance->playListener != nullptr) GameCore::instance->playListener->RunStarted();
}

void UIController::OpenBackground() {
  MainScreenSettings::instance->OpenBackgroundMenu();
  SetRaycast(ImageOf(backgroundAnimator), false);
  SetRaycast(ImageOf(startButton), false);
  OffRaycastAllButton();
}

// The menu buttons stay off until the closing transition has finished (OnRaycastAllButton).
// The start button catches touches at once, so no press slips through to the field under it,
// but it neither takes them nor looks ready until then.
void UIController::CloseBackground() {
  // A run ended before its first throw: the hint would lie over the returning menu.
  if (tutorial != nullptr) tutorial->SetActive(false);
  if (runResult != nullptr) runResult->HoldButtons(true);
  MainScreenSettings::instance->CloseBackgroundMenu();
  SetRaycast(ImageOf(backgroundAnimator), true);
  SetRaycast(ImageOf(startButton), true);
  SetStartReady(false);
  HoldFinalScore();
}

void UIController::SetStartReady(bool ready) {
  if (startButton == nullptr) return;
  const bool was = startButton->interactable;
  startButton->interactable = ready;
  if (eng::Image* image = ImageOf(startButton)) image->color = ready ? eng::Color{1, 1, 1, 1} : kStartWaitingTint;
  // A short swell says "now": the press the player may already be making is taken.
  if (ready && !was && !SettingsController::ReducedMotion()) {
    eng::GameObject* go = startButton->gameObject();
    go->SetLocalScale({kStartReadyPop, kStartReadyPop, 1});
    scene().Tweens().Scale(go, {1, 1, 1}, kStartReadyPopSeconds, eng::Ease::OutQuad);
  }
}

// Written from the run's score itself: a hit earlier in this frame has not reached the label.
void UIController::HoldFinalScore() {
  if (scoreStartText == nullptr) return;
  eng::GameObject* label = scoreStartText->gameObject();
  if (!holdingScore_) {
    scoreRestPos_ = label->Position();
    scoreRunOrder_ = scoreStartText->sortingOrder;
  }
  holdingScore_ = true;
  scoreStartText->SetText(std::to_string(static_cast<int64_t>(std::ceil(static_cast<double>(GameCore::instance->Score())))));
  scoreStartText->sortingOrder = heldScoreOrder;
  scene().Tweens().Cancel(label);
  scene().Tweens().MoveY(label, scoreRestPos_.y - heldScoreSink, kHeldScoreSinkSeconds);
}

void UIController::OnMaskClosed() {
  if (scoreStartText == nullptr || !holdingScore_) return;
  holdingScore_ = false;
  eng::GameObject* label = scoreStartText->gameObject();
  scene().Tweens().Cancel(label);
  label->SetPosition(scoreRestPos_);
  scoreStartText->sortingOrder = scoreRunOrder_;
  scoreStartText->SetText("0");
}

void UIController::ShowRunResult(const RunResult& result) {
  if (runResult != nullptr) runResult->Show(result);
}

void UIController::OffRaycastAllButton() {
  for (eng::Image* image : allButton) SetRaycast(image, false);
}

void UIController::OnRaycastAllButton() {
  for (eng::Image* image : allButton) SetRaycast(image, true);
  if (runResult != nullptr) runResult->HoldButtons(false);
  SetStartReady(true);
}

void UIController::ToggleSound() {
  GameCore* core = GameCore::instance;
  core->SetSound(!core->Sound());
  for (eng::AudioSource* source : AudioController::instance->AllAudio()) {
    source->SetMute(!core->Sound());
    ChangeMusicSprite(core->Sound());
  }
  core->SaveGameValue();
}

void UIController::ChangeMusicSprite(bool isPlay) {
  const AudioController* audio = AudioController::instance;
  if (musicButtonImage == nullptr) return;
  musicButtonImage->sprite = isPlay ? audio->spriteOn : audio->spriteOff;
}

void UIController::OpenAchievements() {
  if (eng::GamesService* games = scene().platform().games) games->ShowAchievementsUI();
}

void UIController::OpenLeaderboard() {
  if (eng::GamesService* games = scene().platform().games) games->ShowLeaderboardUI();
}

// The language was read when the scene started, not at the press.
void UIController::OpenVkGroup() {
  if (eng::SystemInfo* system = scene().platform().system) system->OpenURL(isRussian ? kVkGroupUrl : kFacebookUrl);
}

void UIController::ShareGame() { StartRoutine(TakeSSAndShare()); }

// Waits for the end of the frame of the press, so the picture is the frame as drawn. With no
// picture nothing is shared: an earlier picture would go out under the new text.
eng::Routine UIController::TakeSSAndShare() {
  co_await eng::EndOfFrame{};
  const eng::Platform& platform = scene().platform();
  if (platform.screen == nullptr || platform.system == nullptr || platform.share == nullptr || platform.files == nullptr) {
    co_return;
  }
  const std::string path =
      ShareRecord::SavePicture(*platform.screen, *platform.files, platform.system->CacheFolder(), platform.log);
  if (path.empty()) co_return;
  platform.share->Share(path, ShareRecord::kSubject, ShareRecord::Text(GameCore::instance->bestScore));
}

// The start menu's groups ride with its background, so the whole menu leaves as one page.
void UIController::SlideStartMenu(float offsetX) {
  const MainScreenSettings* menu = MainScreenSettings::instance;
  MoveX(menu->leftElements, menu->leftElementsPos.x + offsetX, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(menu->rightElements, menu->rightElementsPos.x + offsetX, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(menu->startButton, menu->startButtonPos.x + offsetX, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(menu->upElements, menu->upElementsPos.x + offsetX, kLootMenuSlideSeconds, eng::Ease::InOutSine);
}

void UIController::OpenLootBoxesMenu() {
  OffRaycastAllButton();
  SetInteractable(closeLootBoxMenu, false);
  GameCore::instance->ShowMoney();
  const float parked = -2.0f * sizeDisplayX;
  SetX(chest, parked);
  SetX(chest2, parked);
  if (lootBoxesMenuGO != nullptr) lootBoxesMenuGO->SetPosition(lootBoxesStartPos);
  eng::GameObject* shown = chest2 != nullptr && chest2->ActiveSelf() ? chest2 : chest;
  if (shown != nullptr) shown->SetActive(true);
  SetInteractable(leftPage, shown != chest2);
  SetInteractable(rightPage, shown == chest2);
  lootMenu_ = LootMenu::Opening;
  const float aside = 2.0f * sizeDisplayX;
  MoveX(shown, 0, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(MainScreenSettings::instance->CircleMaskTransform(), aside, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  // A skin chosen during the slide-in already started the slide-out: the close button stays off.
  MoveX(lootBoxesMenuGO, 0, kLootMenuSlideSeconds, eng::Ease::InOutSine, [this] {
    if (lootMenu_ != LootMenu::Opening) return;
    lootMenu_ = LootMenu::Shown;
    SetInteractable(closeLootBoxMenu, true);
  });
  MoveX(backgroundGO, aside, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  SlideStartMenu(aside);
}

// The page buttons go off with the close button: a page change begun during the slide-out
// would bring its chest in to the middle of the start menu after the panel has gone.
void UIController::CloseLootBoxesMenu() {
  OffRaycastAllButton();
  SetInteractable(closeLootBoxMenu, false);
  SetInteractable(leftPage, false);
  SetInteractable(rightPage, false);
  lootMenu_ = LootMenu::Closing;
  const float parked = -2.0f * sizeDisplayX;
  MoveX(lootBoxesMenuGO, parked, kLootMenuSlideSeconds, eng::Ease::InOutSine, [this] {
    if (lootMenu_ == LootMenu::Closing) lootMenu_ = LootMenu::Parked;
    OnRaycastAllButton();
  });
  MoveX(MainScreenSettings::instance->CircleMaskTransform(), 0, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(backgroundGO, 0, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(chest, parked, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  MoveX(chest2, parked, kLootMenuSlideSeconds, eng::Ease::InOutSine);
  SlideStartMenu(0);
}

void UIController::ThrowPageMenu() { ChangePage(false); }
void UIController::TailPageMenu() { ChangePage(true); }

UIController::PageKind UIController::Page(bool tail) const {
  if (tail) {
    return PageKind{chest2, chest, spriteDropTail, tailBox, throwBox, leftPageImage, rightPageImage,
                    leftPage, rightPage, -2.0f * xPosCam, 2.0f * xPosCam};
  }
  return PageKind{chest, chest2, spriteDropThrowObject, throwBox, tailBox, rightPageImage, leftPageImage,
                  rightPage, leftPage, 2.0f * xPosCam, -2.0f * xPosCam};
}

// The overlay fades in over the page, the grids swap behind it, then the chests cross while it
// clears: 0.2 s in, 0.2 s out.
void UIController::ChangePage(bool tail) {
  const PageKind page = Page(tail);
  if (alphaGO != nullptr) alphaGO->SetActive(true);
  AlphaTo(page.hiddenMark, 0, kPageFadeSeconds);
  AlphaTo(page.shownMark, 1, kPageFadeSeconds);
  if (page.chest != nullptr) page.chest->SetActive(true);
  if (page.drop != nullptr) page.drop->sprite = nullptr;
  AlphaTo(alphaImage, 1, kPageFadeSeconds, [this, tail] { SwapPage(tail); });
}

void UIController::SwapPage(bool tail) {
  const PageKind page = Page(tail);
  SetInteractable(page.otherButton, lootMenu_ != LootMenu::Closing);
  SetInteractable(page.button, false);
  if (page.otherBox != nullptr) page.otherBox->SetActive(false);
  if (page.box != nullptr) page.box->SetActive(true);
  MoveX(page.otherChest, page.otherChestTo, kPageFadeSeconds, eng::Ease::Default);
  SetX(page.chest, page.chestFrom);
  MoveX(page.chest, 0, kPageFadeSeconds, eng::Ease::Default);
  eng::GameObject* otherChest = page.otherChest;
  AlphaTo(alphaImage, 0, kPageFadeSeconds, [this, otherChest] {
    if (otherChest != nullptr) otherChest->SetActive(false);
    if (alphaGO != nullptr) alphaGO->SetActive(false);
  });
}

bool UIController::LootBoxesMenuShown() const { return lootMenu_ != LootMenu::Parked; }

bool UIController::TailPageShown() const { return chest2 != nullptr && chest2->ActiveSelf(); }

void UIController::MoveX(eng::GameObject* go, float x, float seconds, eng::Ease ease, eng::Callback done) {
  if (go != nullptr) scene().Tweens().MoveX(go, x, seconds, ease, std::move(done));
}

void UIController::AlphaTo(eng::Image* image, float alpha, float seconds, eng::Callback done) {
  if (image != nullptr) scene().Tweens().AlphaTo(image, alpha, seconds, eng::Ease::Default, std::move(done));
}

void UIController::OpenSpriteCase() {
  const ThrowObjectController* launcher = ThrowObjectController::instance;
  const std::vector<const eng::Sprite*>* sprites = launcher != nullptr ? &launcher->sprite : nullptr;
  OpenCase(CaseKind{&LootBoxController::OpenLootBoxSprites, &LootBoxController::CheckAllOpenSprites,
                    GPGSIds::achievement_open_first_shuriken_chest, sprites, chestAnimator, spriteDropThrowObject,
                    &spriteImages});
}

void UIController::OpenTailCase() {
  const TailController* tails = TailController::instance;
  const std::vector<const eng::Sprite*>* sprites = tails != nullptr ? &tails->tailSprite : nullptr;
  OpenCase(CaseKind{&LootBoxController::OpenLootBoxTails, &LootBoxController::CheckAllOpenTails,
                    GPGSIds::achievement_open_first_tail_chest, sprites, chest2Animator, spriteDropTail, &tailImages});
}

// The coin check comes first: below the price nothing at all happens. With the price in hand
// the first-chest achievement is reported even when nothing is left to win, and only a win
// takes coins.
void UIController::OpenCase(const CaseKind& kind) {
  GameCore* core = GameCore::instance;
  LootBoxController* loot = LootBoxController::instance;
  if (core == nullptr || loot == nullptr || core->money < kChestPrice) return;
  const int index = (loot->*kind.draw)();
  if (eng::GamesService* games = scene().platform().games) games->ReportProgress(kind.firstChest, kAchievementDone, [](bool) {});
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  core->DecreaseMoney(kChestPrice);
  if (kind.drop != nullptr && kind.sprites != nullptr && i < kind.sprites->size()) kind.drop->sprite = (*kind.sprites)[i];
  if (kind.animator != nullptr) kind.animator->SetTrigger("Open");
  if (i < kind.images->size() && (*kind.images)[i] != nullptr) {
    scene().Tweens().ColorTo((*kind.images)[i], eng::Color{1, 1, 1, 1}, kWonSkinWhitenSeconds);
  }
  (loot->*kind.checkAll)();
  OpenForSave();
  core->SaveGameValue();
}

void UIController::ChangeSprite(int index) {
  ThrowObjectController* launcher = ThrowObjectController::instance;
  if (launcher == nullptr) return;
  if (launcher->ActiveSpriteAtIndex(index)) {
    CloseLootBoxesMenu();
  } else {
    SkinLocked();
  }
}

void UIController::ChangeTail(int index) {
  ThrowObjectController* launcher = ThrowObjectController::instance;
  if (launcher == nullptr) return;
  if (launcher->ActiveTailAtIndex(index)) {
    CloseLootBoxesMenu();
  } else {
    SkinLocked();
  }
}

// A skin not owned answers the tap: the collection's hint says how to win it for a moment.
void UIController::SkinLocked() {
  if (collectionHintText == nullptr) return;
  collectionHintText->SetText(skinLockedText);
  collectionHintText->color = kSkinLockedColour;
  StopRoutine(skinLockedRoutine_);
  skinLockedRoutine_ = StartRoutine(RestoreCollectionHint());
}

eng::Routine UIController::RestoreCollectionHint() {
  co_await eng::Wait(kSkinLockedSeconds);
  if (collectionHintText == nullptr) co_return;
  collectionHintText->SetText(collectionHintDefault);
  collectionHintText->color = collectionHintColour;
}

// The members that come from GameCore are brought up to date first: a record stored with the
// new skin flags but the coins from before the chest was paid for would give the chest away
// if the game stopped before the SaveGameValue that follows.
void UIController::OpenForSave() {
  GameCore* core = GameCore::instance;
  const LootBoxController* loot = LootBoxController::instance;
  core->CopyIntoSv();
  Save& sv = core->Sv();
  sv.isActiveSprite = loot->isActiveSprite;
  sv.isActiveTail = loot->isActiveTail;
  if (eng::PrefsStore* prefs = scene().platform().prefs) prefs->SetString("SV", sv.ToJson());
}

}  // namespace sw
