#pragma once
// What drives a run besides a player's hands, by simulation time: --tap and --key presses
// (each before the first step at or after its time), --screenshot (the first frame shown at
// or after its time), and replays: every run is recorded (--record writes the last), and
// --replay plays one back in place of the player.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "replay/Player.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"

namespace eng {
class Canvas;
class Log;
class Scene;
}  // namespace eng

namespace app {

class ScriptedRun {
 public:
  struct Hooks {
    std::function<void(const AppOptions::Tap&)> tap;
    std::function<void(int keycode)> key;  // the key's action; asks to quit through the App
    std::function<bool()> quitRequested;
    std::function<void(const replay::Replay&)> recorded;  // each run as its recording ends
  };
  ScriptedRun(const AppOptions& options, eng::Log& log, Hooks hooks);

  // The --replay file, read and checked; false (and logged) when it cannot be played. The file
  // may hold the replay's bytes or its link (as text).
  bool LoadReplay(const std::string& file);
  // A replay to play that is already checked (the menu's Watch).
  void SetReplay(replay::Replay replay) { replay_ = std::move(replay); }
  const std::optional<replay::Replay>& ReplayToPlay() const { return replay_; }

  // Once the scene has begun: records its runs; with a replay, presses its start. Called
  // again for a scene built anew, it records there and keeps the last run recorded before.
  void Begin(eng::Scene& scene, const backend::RunRandom& play);
  // now: the session's time, which goes on across the scenes that a Watch builds.
  void BeforeStep(eng::Scene& scene, double now);
  void AfterStep();
  // The replay has been played to its end (its run over, or its recording's last step).
  bool ReplayDone() const { return replayDone_; }

  bool ShotDue(double now) const;
  void SaveDueShots(double now, eng::Canvas* canvas);
  // Reports what was not done and writes --record; false when an output is missing.
  bool Finish(double now);
  const std::vector<std::string>& ScreenshotsWritten() const { return written_; }
  const replay::Recorder* recorder() const { return recorder_ ? &*recorder_ : nullptr; }
  // Called with each run recorded, and its ghost.
  std::function<void(const replay::Replay&, const replay::Ghost&)> onRecorded;

 private:
  bool WriteRecord();

  AppOptions options_;
  eng::Log& log_;
  Hooks hooks_;
  std::size_t nextTap_ = 0;
  std::size_t nextKey_ = 0;
  std::size_t nextShot_ = 0;
  std::vector<std::string> written_;
  bool outputFailed_ = false;
  std::optional<replay::Replay> replay_;
  std::optional<replay::Player> player_;
  std::optional<replay::Recorder> recorder_;
  std::optional<replay::Replay> earlier_;  // the last run of a scene recorded before this one
  bool replayStarted_ = false;
  bool replayDone_ = false;
};

}  // namespace app
