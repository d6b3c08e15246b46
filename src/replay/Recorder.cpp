#include "replay/Recorder.h"

#include "core/GameCore.h"
#include "engine/Scene.h"
#include "replay/PlayHash.h"

namespace replay {

void Recorder::RunStarted() {
  // A start press while a run is recorded cannot happen; if it did, the old one is kept.
  if (current_) Stop();
  Replay r;
  r.seed = play_.RunSeed();
  const eng::PrefsStore* prefs = scene_.platform().prefs;
  r.start.tutorialDone = prefs != nullptr && prefs->HasKey("Tutorial");
  if (const sw::GameCore* core = sw::GameCore::instance) {
    r.start.indexSprite = static_cast<uint8_t>(core->indexSprite);
    r.start.indexTail = static_cast<uint8_t>(core->indexTail);
    coinsAtStart_ = core->money;
  }
  current_ = std::move(r);
  scores_.clear();
  step_ = 0;
}

void Recorder::Applied(sw::PlayAction action) {
  if (current_) current_->presses.push_back({step_, action});
}

void Recorder::AfterStep() {
  if (!current_) return;
  ++step_;
  if (step_ % current_->stepsPerSecond == 0) {
    current_->hashes.push_back(PlayHash::Of(scene_, play_.Draws(), coinsAtStart_));
    scores_.push_back(sw::GameCore::instance != nullptr ? sw::GameCore::instance->score : 0.0f);
  }
  // A run nobody ends (a game left paused for hours) is cut at the longest a replay may be.
  if (step_ >= kMaxRecordedSteps) Stop();
}

void Recorder::RunEnding(const sw::GameCore& core) {
  if (current_) Finish(RunEnd::Lost, core.score);
}

void Recorder::Stop() {
  if (current_) Finish(RunEnd::Stopped, sw::GameCore::instance != nullptr ? sw::GameCore::instance->score : 0.0f);
}

void Recorder::Finish(RunEnd end, float finalScore) {
  current_->steps = step_;
  current_->end = end;
  current_->endHash = PlayHash::Of(scene_, play_.Draws(), coinsAtStart_);
  last_ = std::move(current_);
  current_.reset();
  lastGhost_ = Ghost(std::move(scores_), finalScore, last_->steps, last_->stepsPerSecond);
  scores_.clear();
  if (onRecorded) onRecorded(*last_);
}

}  // namespace replay
