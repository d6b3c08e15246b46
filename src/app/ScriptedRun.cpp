/*
 * Plays timed input and recordings into a scene and collects what the run must leave behind. Begin
 * comes once per scene, BeforeStep and AfterStep go around each simulation step, and Finish closes
 * the session. Taps, keys and screenshots are sorted lists, each with an index that only moves
 * forward, so no entry is used twice. A missing output sets outputFailed_, which is not cleared
 * again and decides what Finish returns.
 */
#include "app/ScriptedRun.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/StateOut.h"
#include "core/GameCore.h"
#include "engine/Scene.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayLink.h"
#include "scene/MainScene.h"

namespace app {

namespace {
constexpr double kTimeSlack = 1e-6;  // fixed steps do not sum to round times exactly
}

ScriptedRun::ScriptedRun(const AppOptions& options, eng::Log& log, Hooks hooks)
    : options_(options), log_(log), hooks_(std::move(hooks)) {
  // Consumed in time order; equal times keep their command-line order.
  std::stable_sort(options_.taps.begin(), options_.taps.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(options_.keys.begin(), options_.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(options_.screenshots.begin(), options_.screenshots.end(),
                   [](auto& a, auto& b) { return a.time < b.time; });
}

bool ScriptedRun::LoadReplay(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) {
    // One byte past the limit is enough to refuse it.
    bytes.resize(replay::ReplayCodec::kMaxBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A file shorter than the buffer ends the read with both the fail and the end-of-file bits set,
  // which is the usual case; failure without end of file means it could not be opened or read.
  if (!in && !in.eof()) {
    log_.Error("replay " + file + " cannot be read");
    return false;
  }
  // A shared link saved as text is a replay too.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "SWRP", 4) == 0;
  if (!binary) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Bytes that are neither a recording nor a link stay as they are, and Decode below refuses
    // them with its own message.
    if (auto linked = replay::ReplayLink::Read(text)) bytes = std::move(*linked);
  }
  std::string error;
  replay_ = replay::ReplayCodec::Decode(bytes, &error);
  if (!replay_) log_.Error(file + ": " + error);
  return replay_.has_value();
}

void ScriptedRun::Begin(eng::Scene& scene, const backend::RunRandom& play) {
  // Copied out first, because the emplace below destroys the old recorder and the run it holds.
  if (recorder_ && recorder_->Last()) earlier_ = recorder_->Last();
  recorder_.emplace(scene, play);
  // The callback holds this, and GameCore gets the recorder's address, so a ScriptedRun must stay
  // where it is in memory after Begin.
  recorder_->onRecorded = [this](const replay::Replay& run) {
    if (hooks_.recorded) hooks_.recorded(run);
    if (onRecorded) onRecorded(run, recorder_->LastGhost());
  };
  if (sw::GameCore::instance != nullptr) sw::GameCore::instance->playListener = &*recorder_;
  if (!replay_) return;
  player_.emplace(*replay_);
  // The recorder has to be the listener before the start is pressed; a press after which it is not
  // recording counts as a failed start.
  replayStarted_ = sw::PressStart(scene) && recorder_->Recording();
  if (!replayStarted_) {
    log_.Error("replay: the run did not start");
    replayDone_ = true;
  }
}

void ScriptedRun::BeforeStep(eng::Scene& scene, double now) {
  // With the slack, a tap set for 1.0 s still goes before the step at 0.9999999 s instead of one
  // step late.
  while (nextTap_ < options_.taps.size() && options_.taps[nextTap_].time <= now + kTimeSlack) {
    hooks_.tap(options_.taps[nextTap_++]);
  }
  // Asked again before each key, since the key just pressed may have been the one that quits; the
  // keys after it are then left out.
  while (!hooks_.quitRequested() && nextKey_ < options_.keys.size() &&
         options_.keys[nextKey_].time <= now + kTimeSlack) {
    hooks_.key(options_.keys[nextKey_++].keycode);
  }
  if (!player_ || replayDone_) return;
  if (!recorder_->Recording()) {
    replayDone_ = true;
    return;
  }
  // The recorder's step count is the replay's clock: the presses of that step go in before the
  // scene runs it. They may also end the run, hence the second look at Recording below. For a
  // replay of 600 steps, one that ended as Stopped is done when the count reaches 600, any other
  // at 601 at the latest.
  player_->BeforeStep(scene, recorder_->Step());
  if (!recorder_->Recording()) {
    replayDone_ = true;
  } else if (recorder_->Step() > replay_->steps ||
             (recorder_->Step() == replay_->steps && replay_->end == replay::RunEnd::Stopped)) {
    // A recording that stopped with its run going ends here: the run holds still rather than
    // going on with nobody's presses.
    scene.SetPaused(true);
    replayDone_ = true;
  }
}

void ScriptedRun::AfterStep() {
  if (recorder_) recorder_->AfterStep();
}

bool ScriptedRun::ShotDue(double now) const {
  return nextShot_ < options_.screenshots.size() && options_.screenshots[nextShot_].time <= now + kTimeSlack;
}

void ScriptedRun::SaveDueShots(double now, eng::Canvas* canvas) {
  while (ShotDue(now)) {
    // The index moves on before the save, so a failed shot is reported once and not tried again.
    // Shots due together are all taken from the same frame.
    const AppOptions::Screenshot& shot = options_.screenshots[nextShot_++];
    MakeParentFolder(shot.file);
    if (canvas != nullptr && canvas->SavePng(shot.file)) {
      written_.push_back(shot.file);
    } else {
      log_.Error("screenshot " + shot.file + " could not be saved");
      outputFailed_ = true;
    }
  }
}

bool ScriptedRun::WriteRecord() {
  // A run still going is closed first, so that it can be the one written.
  if (recorder_ && recorder_->Recording()) recorder_->Stop();
  // Falls back on the run saved by Begin when the present scene has recorded none.
  const std::optional<replay::Replay>* last = recorder_ && recorder_->Last() ? &recorder_->Last() : &earlier_;
  if (!last->has_value()) {
    log_.Error("replay " + options_.recordFile + " not written: no run was played");
    return false;
  }
  const std::vector<uint8_t> bytes = replay::ReplayCodec::Encode(**last);
  std::string error;
  if (WriteWholeFile(options_.recordFile, std::string(bytes.begin(), bytes.end()), &error)) return true;
  log_.Error("replay " + options_.recordFile + " could not be written: " + error);
  return false;
}

bool ScriptedRun::Finish(double now) {
  for (std::size_t i = nextShot_; i < options_.screenshots.size(); ++i) {
    log_.Error("screenshot " + options_.screenshots[i].file + " at " + std::to_string(options_.screenshots[i].time) +
               " s not taken: the run ended at " + std::to_string(now) + " s");
    outputFailed_ = true;
  }
  if (!options_.recordFile.empty() && !WriteRecord()) outputFailed_ = true;
  // GameCore holds a plain pointer to the recorder, so Finish must come before this object is
  // destroyed. A listener that someone else has set since is left in place.
  if (sw::GameCore::instance != nullptr && recorder_ && sw::GameCore::instance->playListener == &*recorder_) {
    sw::GameCore::instance->playListener = nullptr;
  }
  return !outputFailed_;
}

}  // namespace app
