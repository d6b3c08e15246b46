#pragma once
// Plays a replay's presses into a scene: before each simulation step, the presses recorded
// for it, in their order, as the buttons and keys applied them.
#include <cstddef>
#include <cstdint>

#include "replay/Replay.h"

namespace eng {
class Scene;
}

namespace replay {

class Player {
 public:
  explicit Player(const Replay& replay) : replay_(replay) {}
  // step: steps since the start press.
  void BeforeStep(eng::Scene& scene, uint32_t step);
  bool PressesLeft() const { return next_ < replay_.presses.size(); }
  const Replay& replay() const { return replay_; }

 private:
  const Replay& replay_;
  std::size_t next_ = 0;
};

}  // namespace replay
