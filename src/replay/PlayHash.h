#pragma once
// A 32-bit digest of everything that decides how a run goes on: score (its bits), lives, coins
// won, speed, the shield, the slots per column, the run's random draws so far, the break
// counts and every block on the field (kind, place, size). Two playbacks of one replay agree
// on it step for step, or they have gone different ways.
#include <cstdint>

namespace eng {
class Scene;
}

namespace replay {

class PlayHash {
 public:
  static uint32_t Of(eng::Scene& scene, uint64_t draws, int coinsAtStart);
};

}  // namespace replay
