#pragma once
// What a player feels of a run: a short pulse when a star scores on a block, a stronger one
// when a life goes. A stored setting turns them off; it is kept beside the progress record,
// never in it, and read in one place only.
#include "platform/Haptics.h"

namespace eng {
class Scene;
}  // namespace eng

namespace sw {

class HapticFeedback {
 public:
  static constexpr eng::Haptics::Pulse kHit{0.35f, 20};
  static constexpr eng::Haptics::Pulse kLifeLost{1.0f, 160};
  // The stored setting: "Off" turns the pulses off; missing or anything else leaves them on.
  static constexpr const char* kSettingKey = "Vibration";

  static void Hit(eng::Scene& scene) { Play(scene, kHit); }
  static void LifeLost(eng::Scene& scene) { Play(scene, kLifeLost); }

  static bool Wanted(const eng::Scene& scene);
  static void SetWanted(eng::Scene& scene, bool on);

 private:
  static void Play(eng::Scene& scene, eng::Haptics::Pulse pulse);
};

}  // namespace sw
