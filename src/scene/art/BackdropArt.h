#pragma once
// Pictures of the backdrop behind the field: the night sky, soft clouds and star fields. The
// star fields are scattered by a fixed seed of their own, never by the game's random source.
#include <cstdint>

#include "engine/Scene.h"

namespace sw {

class BackdropArt {
 public:
  static const eng::Sprite* NightSky(eng::Scene& scene, float worldWidth, float worldHeight);
  // variant picks the shape of the puffs.
  static const eng::Sprite* Cloud(eng::Scene& scene, float worldWidth, float worldHeight, int variant, eng::Color tint);
  static const eng::Sprite* StarField(eng::Scene& scene, float worldWidth, float worldHeight, uint32_t seed, int stars);
};

}  // namespace sw
