#pragma once
// Pictures of the block field, drawn at start-up and registered with the scene. Each call
// draws a fresh sprite, so build each one once.
#include "engine/Scene.h"
#include "platform/Math.h"

namespace sw {

class FieldArt {
 public:
  static constexpr eng::Color kWhite = eng::Color::Rgba8(246, 238, 218);
  static constexpr eng::Color kGold = eng::Color::Rgba8(255, 206, 60);
  static constexpr eng::Color kImmun = eng::Color::Rgba8(40, 170, 245);
  static constexpr eng::Color kDebuff = eng::Color::Rgba8(172, 92, 238);

  // Bevelled block in greys, 1 x 1 world units: the pool's colour tints it.
  static const eng::Sprite* ColourBody(eng::Scene& scene);
  // Dark block with a subtle edge, 1 x 1 world units, drawn untinted.
  static const eng::Sprite* BlackBody(eng::Scene& scene);
  // Soft halo around a block, tinted by the block's colour.
  static const eng::Sprite* Glow(eng::Scene& scene, float worldWidth, float worldHeight);
  static const eng::Sprite* CoinSymbol(eng::Scene& scene);
  static const eng::Sprite* ShieldSymbol(eng::Scene& scene);
  static const eng::Sprite* SkullSymbol(eng::Scene& scene);
  // A row of spikes whose base runs along the bottom edge.
  static const eng::Sprite* Spikes(eng::Scene& scene, float worldWidth, float worldHeight);
};

}  // namespace sw
