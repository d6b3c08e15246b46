#include "core/GameCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/SaveMembers.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "fx/AudioController.h"
#include "fx/FXController.h"
#include "fx/HitFeedback.h"
#include "services/ADS.h"
#include "services/GPGSIds.h"
#include "throwing/ThrowObjectController.h"
#include "ui/CharacterController.h"
#include "ui/RunResultView.h"
#include "ui/UIController.h"

namespace sw {

int GameCore::showVideoADSCount = 0;

namespace {

constexpr const char* kSaveKey = "SV";
constexpr const char* kTutorialKey = "Tutorial";
constexpr float kLevelStepSeconds = 12;
constexpr float kScorePerSpeed = 2.5f;
constexpr float kHeartFadeSeconds = 0.5f;
constexpr int kStartShieldSeconds = 8;
constexpr int kLifeLostShieldSeconds = 3;

// Written through a stack buffer: the score label changes every frame of a run, and this keeps
// the frame step free of heap traffic.
void SetNumber(eng::Text* text, int64_t value) {
  if (text == nullptr) return;
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  text->SetText(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

constexpr int kSkinCount = 9;

void Ignore(bool) {}

int SaturatedSum(int a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void GameCore::Awake() {
  // The static count is the design's, and belongs to this scene only.
  if (Register()) scene().AddTeardown([] { showVideoADSCount = 0; });
  scene().targetFrameRate = 120;
  LoadGameValue();
}

void GameCore::Start() {
  ShowMoney();
  ShowBestScore();
}

void GameCore::Update(float dt) {
  if (!isStartGame) return;
  const float speed = MoveLineController::instance != nullptr ? MoveLineController::instance->GetSpeedValue() : 0.0f;
  score = score + speed * kScorePerSpeed * dt;
  if (UIController::instance != nullptr) SetNumber(UIController::instance->scoreStartText, RoundUp(score));
}

void GameCore::StartGame() {
  if (isStartGame) return;
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs == nullptr || !prefs->HasKey(kTutorialKey)) return;
  _startGame = StartRoutine(GameLevel());
  if (FXController::instance != nullptr) FXController::instance->StartImmunParticle(kStartShieldSeconds);
  isStartGame = true;
  if (SpawnBlockController* spawner = SpawnBlockController::instance)
    spawner->countNotSpawnBlock = spawner->constCountNotSpawnBlock;
}

eng::Routine GameCore::GameLevel() {
  bool isTenSec = false;
  int value = 0;
  for (;;) {
    co_await eng::Wait(kLevelStepSeconds);
    if (MoveLineController::instance != nullptr) MoveLineController::instance->IncreaseSpeed();
    const bool old = isTenSec;
    isTenSec = !old;
    value = value + 1;
    // From the third step on, every other step also cuts the columns into more slots.
    if (!old && value >= 3 && SpawnBlockController::instance != nullptr)
      SpawnBlockController::instance->IncreaseCountBlock();
  }
}

void GameCore::FadeHeart(int index) {
  if (HitFeedback::instance != nullptr) HitFeedback::instance->LifeLost(index);
  UIController* ui = UIController::instance;
  if (ui == nullptr || ui->redHeart[index] == nullptr) return;
  scene().Tweens().AlphaTo(ui->redHeart[index], 0.0f, kHeartFadeSeconds);
}

void GameCore::DecreaseLives() {
  if (isImmun || !isStartGame) return;
  lives = lives - 1;
  if (FXController::instance != nullptr) FXController::instance->StartImmunParticle(kLifeLostShieldSeconds);
  switch (lives) {
    case 2:
    case 1:
      FadeHeart(lives);
      break;
    case 0:
      FadeHeart(0);
      LoseGame();
      break;
    default:
      if (eng::Log* log = scene().platform().log) log->Error("ERROR LIVES");
      break;
  }
}

void GameCore::Notify(PlayAction action) {
  if (instance != nullptr && instance->playListener != nullptr) instance->playListener->Applied(action);
}

void GameCore::LoseGame() {
  if (playListener != nullptr) playListener->RunEnding(*this);
  StopRoutine(_startGame);
  isStartGame = false;
  // Stars still in flight would hit after the reset below and count for the next run.
  if (ThrowObjectController::instance != nullptr) ThrowObjectController::instance->ReturnFlyingToPool();
  if (AudioController::instance != nullptr) AudioController::instance->LoseGameSound();
  ResetGameValue();
  if (FXController::instance != nullptr) FXController::instance->EndDebuff();
  lives = 3;
  if (UIController::instance != nullptr) UIController::instance->CloseBackground();
  ShowMoney();
  if (SpawnBlockController* spawner = SpawnBlockController::instance)
    spawner->countNotSpawnBlock = spawner->constCountNotSpawnBlock;
  const bool newBest = score > bestScore;
  if (newBest) {
    bestScore = score;
    ShowBestScore();
    if (eng::GamesService* games = scene().platform().games)
      games->ReportScore(RoundUp(bestScore), GPGSIds::leaderboard_best_ninjas_of_the_world, Ignore);
  }
  ShowLastScore(newBest);
  score = 0;
  if (FXController::instance != nullptr) FXController::instance->ResetShieldLose();
  RefreshCountBreakBlocks();
  SaveGameValue();
}

// Clamped: converting a float beyond the range of int64 is undefined, and a stored record can
// hold any number.
int64_t GameCore::RoundUp(float v) {
  const double up = std::ceil(static_cast<double>(v));
  if (std::isnan(up)) return 0;
  if (up <= -9.0e18) return INT64_MIN;
  if (up >= 9.0e18) return INT64_MAX;
  return static_cast<int64_t>(up);
}

void GameCore::AddScore(int value) { score += static_cast<float>(value); }

// Saturating: a balance at the top of the int range must not wrap round to a debt.
void GameCore::IncreaseMoney(int value) {
  money = SaturatedSum(money, static_cast<int64_t>(value));
  ShowMoney();
}

void GameCore::DecreaseMoney(int value) {
  money = SaturatedSum(money, -static_cast<int64_t>(value));
  ShowMoney();
}

void GameCore::ShowMoney() {
  UIController* ui = UIController::instance;
  if (ui == nullptr) return;
  SetNumber(ui->coinsStartText, money);
  SetNumber(ui->moneyTextBG, money);
  SetNumber(ui->moneyTextLootBoxMenu, money);
}

void GameCore::ShowBestScore() {
  const int64_t b = RoundUp(bestScore);
  if (UIController::instance != nullptr) SetNumber(UIController::instance->bestScoreText, b);
  if (b > 2000) {
    if (eng::GamesService* games = scene().platform().games)
      games->ReportProgress(GPGSIds::achievement_score_2k_points, 100.0, Ignore);
  }
  if (b > 1500 && CharacterController::instance != nullptr) CharacterController::instance->SaveSkin();
}

// The menu keeps the result of a run that set no record too; it lasts until the app closes.
// Before the break counters are reported and cleared: the result counts this run's blocks.
void GameCore::ShowLastScore(bool newBest) {
  lastScore = score;
  if (UIController::instance == nullptr) return;
  RunResult result;
  result.score = RoundUp(score);
  result.best = RoundUp(bestScore);
  result.coins = breakGoldBlock;
  result.blocks = breakWhiteBlock + breakImmunBlock + breakDebuffBlock + breakGoldBlock;
  result.newBest = newBest;
  UIController::instance->ShowRunResult(result);
}

void GameCore::ShowEarlierRun(float last, const RunResult& result) {
  lastScore = last;
  if (UIController::instance != nullptr) UIController::instance->ShowRunResult(result);
}

void GameCore::RefreshCountBreakBlocks() {
  if (eng::GamesService* games = scene().platform().games) {
    games->IncrementAchievement(GPGSIds::achievement_break_250_white_blocks, breakWhiteBlock, Ignore);
    games->IncrementAchievement(GPGSIds::achievement_break_50_debuff_blocks, breakDebuffBlock, Ignore);
    games->IncrementAchievement(GPGSIds::achievement_break_50_gold_blocks, breakGoldBlock, Ignore);
    games->IncrementAchievement(GPGSIds::achievement_break_50_immun_blocks, breakImmunBlock, Ignore);
  }
  breakWhiteBlock = 0;
  breakDebuffBlock = 0;
  breakGoldBlock = 0;
  breakImmunBlock = 0;
}

void GameCore::ResetGameValue() {
  if (MoveLineController::instance != nullptr) MoveLineController::instance->ResetSpeed();
  if (SpawnBlockController::instance != nullptr) SpawnBlockController::instance->ResetCountBlock();
}

void GameCore::SaveGameValue() {
  CopyIntoSv();
  if (eng::PrefsStore* prefs = scene().platform().prefs) prefs->SetString(kSaveKey, sv.ToJson());
}

// A stored value outside what play can produce is damage (or a hand edit): negative coins or a
// cooldown of 3.4e38 s would otherwise be taken as they are.
template <typename Member>
void GameCore::TakeStored(const Member& member) {
  if (member.live == nullptr) return;
  auto* live = member.live(*this);
  if (live == nullptr) return;
  const auto stored = sv.*member.field;
  *live = member.take != nullptr ? member.take(stored) : stored;
  if constexpr (std::is_arithmetic_v<std::remove_const_t<decltype(stored)>>) {
    if (*live == stored) return;
    std::ostringstream line;
    line << "Stored progress \"SV\": " << member.key << " " << stored << " is out of range; using " << *live;
    Report(line.str());
  }
}

void GameCore::LoadGameValue() {
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs == nullptr || !prefs->HasKey(kSaveKey)) {
    // The record stored before anything else is copied in must already be this game's state,
    // or a crash before the next store would leave a record of 0 coins and no sound for good.
    CopyIntoSv();
    return;
  }
  RecoveredSave loaded = Save::Recover(prefs->GetString(kSaveKey));
  if (!loaded.record) {
    Report("Stored progress \"SV\" is unreadable (" + loaded.problems.front() + "); starting from a fresh record");
    CopyIntoSv();
    return;
  }
  if (!loaded.problems.empty()) {
    std::string list;
    for (const std::string& p : loaded.problems) list += (list.empty() ? "" : "; ") + p;
    Report("Stored progress \"SV\" is partly unreadable (" + list + "); those members take their first-launch values");
  }
  if (!loaded.missing.empty()) {
    std::string list;
    for (const std::string& key : loaded.missing) list += (list.empty() ? "" : ", ") + key;
    if (eng::Log* log = scene().platform().log)
      log->Info("Stored progress \"SV\" was stored without " + list + "; those take their first-launch values");
  }
  sv = *loaded.record;
  ForEachSaveMember([this](const auto& member) { TakeStored(member); });
}

void GameCore::CopyIntoSv() {
  ForEachSaveMember([this](const auto& member) {
    if (member.live == nullptr) return;
    if (const auto* live = member.live(*this)) sv.*member.field = *live;
  });
}

void GameCore::Report(const std::string& line) {
  if (eng::Log* log = scene().platform().log) log->Error(line);
}

}  // namespace sw
