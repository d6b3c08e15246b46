#include "scene/art/BackdropArt.h"

#include <string>

#include "scene/art/Raster.h"

namespace sw {

using eng::Color;

namespace {

// Its own little generator: the backdrop looks the same whatever the game draws.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
};

}  // namespace

const eng::Sprite* BackdropArt::NightSky(eng::Scene& scene, float worldWidth, float worldHeight) {
  Raster r(16, 128);
  r.VerticalGradient(Color::Rgba8(12, 12, 38), Color::Rgba8(58, 40, 96));
  return scene.AddSprite(r.ToSprite("nightSky", worldWidth, worldHeight));
}

const eng::Sprite* BackdropArt::Cloud(eng::Scene& scene, float worldWidth, float worldHeight, int variant, Color tint) {
  constexpr int kW = 160, kH = 64;
  Raster r(kW, kH);
  Lcg rng{0x5eedu + static_cast<uint32_t>(variant) * 7919u};
  for (int i = 0; i < 6; ++i) {
    const float x = kW * (0.2f + 0.6f * rng.Next());
    const float rad = kH * (0.18f + 0.14f * rng.Next());
    r.FillCircle(x, kH * 0.58f - rad * 0.35f, rad, tint);
  }
  r.FillRoundRect(kW * 0.12f, kH * 0.5f, kW * 0.76f, kH * 0.3f, kH * 0.15f, tint);
  return scene.AddSprite(r.ToSprite("cloud" + std::to_string(variant), worldWidth, worldHeight));
}

const eng::Sprite* BackdropArt::StarField(eng::Scene& scene, float worldWidth, float worldHeight, uint32_t seed, int stars) {
  constexpr int kW = 256, kH = 448;
  Raster r(kW, kH);
  Lcg rng{seed};
  // Every star with its glow stays inside the tile: one on the edge would be cut in half where
  // the tiles meet.
  constexpr float kMargin = 2.0f * 3.0f + 1.0f;  // the largest glow's radius, and a pixel
  for (int i = 0; i < stars; ++i) {
    const float x = kMargin + (kW - 2 * kMargin) * rng.Next(), y = kMargin + (kH - 2 * kMargin) * rng.Next();
    const float size = 0.6f + 1.4f * rng.Next();
    const float bright = 0.5f + 0.5f * rng.Next();
    if (size > 1.6f) r.Glow(x, y, size * 3, Color{0.8f, 0.85f, 1, 0.35f * bright});
    r.FillCircle(x, y, size, Color{1, 1, 0.95f, bright});
  }
  return scene.AddSprite(r.ToSprite("starField" + std::to_string(seed), worldWidth, worldHeight));
}

}  // namespace sw
