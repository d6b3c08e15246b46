/*
 * Switches the menu between its title and the last run's result. Awake saves where the best
 * score's two objects stand before its first SetShown call, because SetShown moves them between
 * those places and the result's. Show fills the texts before turning them on, then may start the
 * celebration. The buttons row needs shown_ set and no hold, and both SetShown and HoldButtons
 * apply that rule, so they may come in either order.
 */
#include "ui/RunResultView.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "ui/SettingsController.h"
#include "ui/Strings.h"

namespace sw {

namespace {

void SetActive(eng::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}

void SetActive(eng::Text* label, bool on) {
  if (label != nullptr) label->gameObject()->SetActive(on);
}

void SetLocalXY(eng::GameObject* go, eng::Vec2 at) {
  if (go == nullptr) return;
  go->SetLocalPosition({at.x, at.y, go->LocalPosition().z});
}

eng::Vec2 LocalXY(const eng::GameObject* go) { return go != nullptr ? go->LocalPosition().xy() : eng::Vec2{}; }

}  // namespace

void RunResultView::Awake() {
  bestCaptionMenuAt_ = LocalXY(bestCaption);
  bestScoreMenuAt_ = LocalXY(bestScore);
  SetShown(false);
}

std::string RunResultView::Fill(std::string format, const char* slot, int64_t value) {
  const std::string key = slot;
  const std::size_t at = format.find(key);
  // A format without the slot still shows the number: "GAP" with 12 gives "GAP 12".
  if (at == std::string::npos) return format + " " + std::to_string(value);
  return format.replace(at, key.size(), std::to_string(value));
}

std::string RunResultView::Stats(const RunResult& result) const {
  const std::string coins = Strings::FillCount(statsFormat, "coins", result.coins, language);
  return Strings::FillCount(coins, "blocks", result.blocks, language);
}

void RunResultView::Show(const RunResult& result) {
  last_ = result;
  if (score != nullptr) score->SetText(std::to_string(result.score));
  if (gap != nullptr) {
    // A best of 120 and a score of 100 give 20; a difference of zero or less takes the tie text.
    const int64_t behind = result.best - result.score;
    gap->SetText(behind > 0 ? Fill(gapFormat, "{}", behind) : tieText);
  }
  if (stats != nullptr) stats->SetText(Stats(result));
  SetShown(true);
  // These two lines must follow SetShown(true), which turns the gap on for every result and leaves
  // the mark as it was.
  SetActive(newBestMark, result.newBest);
  SetActive(gap, !result.newBest);
  if (result.newBest && result.celebrate && !SettingsController::ReducedMotion()) StartRoutine(Celebrate());
}

void RunResultView::HoldButtons(bool held) {
  buttonsHeld_ = held;
  SetActive(buttonsRow, shown_ && !held);
}

// The menu comes back over a second: the celebration waits until the result is in view.
eng::Routine RunResultView::Celebrate() {
  co_await eng::Wait(kCelebrateAfterSeconds);
  if (confetti != nullptr) confetti->Play(false);
  if (newBestMark != nullptr) {
    // The mark jumps to 1.25 times its size and eases back to 1.
    newBestMark->SetLocalScale({kPulseScale, kPulseScale, 1});
    scene().Tweens().Scale(newBestMark, {1, 1, 1}, kPulseSeconds, eng::Ease::OutQuad);
  }
}

void RunResultView::SetShown(bool shown) {
  shown_ = shown;
  SetActive(title, !shown);
  for (eng::Text* label : {caption, score, gap, stats, rankLine}) SetActive(label, shown);
  SetActive(buttonsRow, shown && !buttonsHeld_);
  if (!shown) SetActive(newBestMark, false);
  SetLocalXY(bestCaption, shown ? bestCaptionResultAt : bestCaptionMenuAt_);
  SetLocalXY(bestScore, shown ? bestScoreResultAt : bestScoreMenuAt_);
}

}  // namespace sw
