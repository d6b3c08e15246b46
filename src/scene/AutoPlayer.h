#pragma once
// Plays by itself for --autoplay: presses start once the menu has taken touches for a moment
// (as a player looks at the last run's score first), and during a
// run throws at coloured blocks that a star would meet while holding back from black ones.
// Not perfect on purpose; it keeps a run alive long enough to show the difficulty ramp.
#include "engine/Scene.h"

namespace eng {
class GameObject;
}

namespace sw {

class AutoPlayer {
 public:
  static constexpr double kStartCooldown = 0.5;
  static constexpr double kMenuLinger = 1.5;
  static constexpr double kThrowCooldown = 0.12;
  // Once per frame, between frames.
  void Step(eng::Scene& scene);

 private:
  enum class Target { None, Colour, Black };
  void PressStartIfMenuWaits(eng::Scene& scene);
  void ThrowIfWorthIt(eng::Scene& scene, int column);
  // What a star thrown now toward `column` would meet, and which block that is.
  Target Aim(eng::Scene& scene, int column, eng::GameObject** block) const;

  double lastStart_ = -1e9;
  double menuSince_ = -1;
  double lastThrow_[2] = {-1e9, -1e9};
  eng::GameObject* lastTarget_[2] = {nullptr, nullptr};
};

}  // namespace sw
