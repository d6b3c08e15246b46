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
#include "fx/AudioController.h"
#include "throwing/ThrowObjectController.h"
#include "ui/LootBoxController.h"
#include "ui/MainScreenSettings.h"

namespace sw {

UIController* UIController::instance = nullptr;

namespace {
// 200 / 1080: the score label is 200 px tall on a 1080-pixel-wide screen.
constexpr float kScoreFontPerPixel = 0.18518518f;
// The held score sinks this far while the best score slides back in above it.
constexpr float kHeldScoreSink = 1.0f;
constexpr float kHeldScoreSinkSeconds = 0.8f;

eng::Image* ImageOf(const eng::Animator* animator) {
  return animator != nullptr ? animator->gameObject()->GetComponent<eng::Image>() : nullptr;
}

eng::Image* ImageOf(const eng::Button* button) {
  return button != nullptr ? button->gameObject()->GetComponent<eng::Image>() : nullptr;
}

void SetRaycast(eng::Image* image, bool on) {
  if (image != nullptr) image->raycastTarget = on;
}

bool IsRussianSpeaking(const std::string& lang) { return lang == "ru" || lang == "uk" || lang == "be"; }
}  // namespace

void UIController::Awake() {
  // A second controller still lays out its references, as the first one did.
  if (instance != nullptr && instance != this) {
    Destroy();
  } else {
    instance = this;
  }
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
  if (MainScreenSettings::instance != nullptr && MainScreenSettings::instance->IsClosing()) return;
  OpenBackground();
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs != nullptr && !prefs->HasKey("Tutorial")) {
    prefs->SetString("Tutorial", "Success");
    if (tutorial != nullptr) tutorial->SetActive(true);
  }
  for (eng::Image* heart : redHeart) {
    if (heart != nullptr) heart->color = heart->color.WithAlpha(1);
  }
}

void UIController::OpenBackground() {
  if (MainScreenSettings::instance != nullptr) MainScreenSettings::instance->OpenBackgroundMenu();
  SetRaycast(ImageOf(backgroundAnimator), false);
  SetRaycast(ImageOf(startButton), false);
  OffRaycastAllButton();
}

// The menu buttons stay off until the closing transition has finished (OnRaycastAllButton).
void UIController::CloseBackground() {
  if (MainScreenSettings::instance != nullptr) MainScreenSettings::instance->CloseBackgroundMenu();
  SetRaycast(ImageOf(backgroundAnimator), true);
  SetRaycast(ImageOf(startButton), true);
  HoldFinalScore();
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
  if (GameCore::instance != nullptr) {
    scoreStartText->SetText(std::to_string(static_cast<int64_t>(std::ceil(static_cast<double>(GameCore::instance->Score())))));
  }
  scoreStartText->sortingOrder = heldScoreOrder;
  scene().Tweens().Cancel(label);
  scene().Tweens().MoveY(label, scoreRestPos_.y - kHeldScoreSink, kHeldScoreSinkSeconds);
}

void UIController::OnMaskClosed() {
  if (tutorial != nullptr) tutorial->SetActive(false);
  if (scoreStartText == nullptr || !holdingScore_) return;
  holdingScore_ = false;
  eng::GameObject* label = scoreStartText->gameObject();
  scene().Tweens().Cancel(label);
  label->SetPosition(scoreRestPos_);
  scoreStartText->sortingOrder = scoreRunOrder_;
  scoreStartText->SetText("0");
}

void UIController::ShowLastScore(int64_t score, bool newBest) {
  if (lastScoreText != nullptr) {
    std::string text = lastScoreFormat;
    const std::size_t at = text.find("{}");
    if (at == std::string::npos) {
      text += " " + std::to_string(score);
    } else {
      text.replace(at, 2, std::to_string(score));
    }
    lastScoreText->SetText(text);
    lastScoreText->gameObject()->SetActive(true);
  }
  if (newBestMark != nullptr) newBestMark->SetActive(newBest);
}

void UIController::OffRaycastAllButton() {
  for (eng::Image* image : allButton) SetRaycast(image, false);
}

void UIController::OnRaycastAllButton() {
  for (eng::Image* image : allButton) SetRaycast(image, true);
}

void UIController::ToggleSound() {
  GameCore* core = GameCore::instance;
  if (core == nullptr) return;
  core->SetSound(!core->Sound());
  if (AudioController::instance != nullptr) {
    for (eng::AudioSource* source : AudioController::instance->AllAudio()) {
      source->SetMute(!core->Sound());
      ChangeMusicSprite(core->Sound());
    }
  }
  core->SaveGameValue();
}

void UIController::ChangeMusicSprite(bool isPlay) {
  const AudioController* audio = AudioController::instance;
  if (musicButtonImage == nullptr || audio == nullptr) return;
  musicButtonImage->sprite = isPlay ? audio->spriteOn : audio->spriteOff;
}

void UIController::OpenAchievements() {
  if (eng::GamesService* games = scene().platform().games) games->ShowAchievementsUI();
}

void UIController::OpenLeaderboard() {
  if (eng::GamesService* games = scene().platform().games) games->ShowLeaderboardUI();
}

// Social links, sharing and the loot-box menu come with the collection screens; until then
// their buttons are placed but do nothing.
void UIController::OpenVkGroup() {}
void UIController::ShareGame() {}
void UIController::OpenLootBoxesMenu() {}
void UIController::CloseLootBoxesMenu() {}
void UIController::ThrowPageMenu() {}
void UIController::TailPageMenu() {}
void UIController::OpenSpriteCase() {}
void UIController::OpenTailCase() {}

void UIController::ChangeSprite(int index) {
  ThrowObjectController* launcher = ThrowObjectController::instance;
  if (launcher != nullptr && launcher->ActiveSpriteAtIndex(index)) CloseLootBoxesMenu();
}

void UIController::ChangeTail(int index) {
  ThrowObjectController* launcher = ThrowObjectController::instance;
  if (launcher != nullptr && launcher->ActiveTailAtIndex(index)) CloseLootBoxesMenu();
}

// Stores the record as it stands: the caller follows with SaveGameValue, which refreshes the
// members that come from GameCore.
void UIController::OpenForSave() {
  GameCore* core = GameCore::instance;
  const LootBoxController* loot = LootBoxController::instance;
  if (core == nullptr || loot == nullptr) return;
  Save& sv = core->Sv();
  sv.isActiveSprite = loot->isActiveSprite;
  sv.isActiveTail = loot->isActiveTail;
  if (eng::PrefsStore* prefs = scene().platform().prefs) prefs->SetString("SV", sv.ToJson());
}

}  // namespace sw
