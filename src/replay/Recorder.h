#pragma once
// Records every run of a scene as a Replay: told by the game of the start press, of each press
// that changes the run and of its end, and by the shell of each simulation step. The verifier
// records its playback the same way, so the two replays can be compared part by part.
#include <functional>
#include <optional>
#include <vector>

#include "backend/local/PortableRandom.h"
#include "core/PlayListener.h"
#include "replay/Ghost.h"
#include "replay/Replay.h"

namespace eng {
class Scene;
}

namespace replay {

class Recorder : public sw::PlayListener {
 public:
  // play: the scene's play stream, whose seed and draws the replay takes.
  Recorder(eng::Scene& scene, const backend::RunRandom& play) : scene_(scene), play_(play) {}

  void RunStarted() override;
  void Applied(sw::PlayAction action) override;
  void RunEnding(const sw::GameCore& core) override;
  // After every simulation step of the scene, paused ones included.
  void AfterStep();
  // The recording ends with the run still going (the game closing): kept as stopped.
  void Stop();

  bool Recording() const { return current_.has_value(); }
  // Steps since the start press of the run being recorded.
  uint32_t Step() const { return step_; }
  // The last run recorded whole (or stopped), if any.
  const std::optional<Replay>& Last() const { return last_; }
  // Its score second by second, for racing it as a ghost.
  const Ghost& LastGhost() const { return lastGhost_; }
  // Called with each run as it is finished.
  std::function<void(const Replay&)> onRecorded;

 private:
  void Finish(RunEnd end, float finalScore);
  eng::Scene& scene_;
  const backend::RunRandom& play_;
  std::optional<Replay> current_;
  std::optional<Replay> last_;
  std::vector<float> scores_;
  Ghost lastGhost_;
  uint32_t step_ = 0;
  int coinsAtStart_ = 0;
};

}  // namespace replay
