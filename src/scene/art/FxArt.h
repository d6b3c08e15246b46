#pragma once
// Pictures of the shield and the debuff: the bubble, the storm cloud and the small shield
// shown over each heart. Each call draws a fresh sprite and registers it with the scene.
#include "engine/Scene.h"

namespace sw {

class FxArt {
 public:
  static const eng::Sprite* Bubble(eng::Scene& scene, float worldSize);
  static const eng::Sprite* StormCloud(eng::Scene& scene, float worldWidth, float worldHeight);
  static const eng::Sprite* HeartShield(eng::Scene& scene, float worldSize);
};

}  // namespace sw
