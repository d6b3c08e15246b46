#pragma once
// What a player feels of a run: a short pulse when a star scores on a block, a stronger one
// when a life goes. The vibration setting (SettingsController) turns them off.
#include "platform/Haptics.h"

namespace eng {
class Scene;
}  // namespace eng

namespace sw {

class HapticFeedback {
 public:
  static constexpr eng::Haptics::Pulse kHit{0.35f, 20};
  static constexpr eng::Haptics::Pulse kLifeLost{1.0f, 160};

  static void Hit(eng::Scene& scene) { Play(scene, kHit); }
  static void LifeLost(eng::Scene& scene) { Play(scene, kLifeLost); }

  static bool Wanted();

 private:
  static void Play(eng::Scene& scene, eng::Haptics::Pulse pulse);
};

}  // namespace sw
