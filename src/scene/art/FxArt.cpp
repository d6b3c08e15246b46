#include "scene/art/FxArt.h"

#include "scene/art/Raster.h"

namespace sw {

using eng::Color;

const eng::Sprite* FxArt::Bubble(eng::Scene& scene, float worldSize) {
  constexpr int kPx = 128;
  const float c = kPx * 0.5f;
  Raster r(kPx, kPx);
  r.Glow(c, c, c, Color::Rgba8(90, 210, 255, 70));
  r.FillRing(c, c, c * 0.86f, c * 0.95f, Color::Rgba8(150, 235, 255, 200));
  r.FillRing(c, c, c * 0.8f, c * 0.86f, Color::Rgba8(90, 200, 255, 90));
  r.FillCircle(c - c * 0.4f, c - c * 0.45f, c * 0.12f, Color::Rgba8(255, 255, 255, 150));
  return scene.AddSprite(r.ToSprite("shieldBubble", worldSize, worldSize));
}

// Dark puffs with a lighter rim on top and a purple glow underneath.
const eng::Sprite* FxArt::StormCloud(eng::Scene& scene, float worldWidth, float worldHeight) {
  constexpr int kW = 192, kH = 80;
  Raster r(kW, kH);
  const Color glow = Color::Rgba8(140, 60, 200, 60);
  const Color rim = Color::Rgba8(88, 78, 120);
  const Color body = Color::Rgba8(40, 34, 62);
  // A row of small glows rather than one wide one: a glow wider than the sprite is tall would be
  // cut off by its bottom edge and show as a flat band under the cloud.
  for (int i = 0; i < 5; ++i) r.Glow(kW * (0.2f + 0.15f * static_cast<float>(i)), kH * 0.64f, kH * 0.34f, glow);
  const float puffs[][3] = {{0.22f, 0.6f, 0.2f}, {0.42f, 0.45f, 0.27f}, {0.63f, 0.5f, 0.24f}, {0.8f, 0.62f, 0.17f}};
  for (const auto& p : puffs) r.FillCircle(kW * p[0], kH * p[1] - 2, kH * p[2] * 1.6f, rim);
  for (const auto& p : puffs) r.FillCircle(kW * p[0], kH * p[1] + 2, kH * p[2] * 1.5f, body);
  r.FillRoundRect(kW * 0.14f, kH * 0.55f, kW * 0.72f, kH * 0.3f, kH * 0.15f, body);
  return scene.AddSprite(r.ToSprite("stormCloud", worldWidth, worldHeight));
}

const eng::Sprite* FxArt::HeartShield(eng::Scene& scene, float worldSize) {
  constexpr int kPx = 64;
  Raster r(kPx, kPx);
  const std::vector<eng::Vec2> outline = {{8, 10}, {32, 3}, {56, 10}, {54, 34}, {32, 61}, {10, 34}};
  const std::vector<eng::Vec2> inner = {{14, 14}, {32, 9}, {50, 14}, {48, 33}, {32, 54}, {16, 33}};
  r.FillPolygon(outline, Color::Rgba8(160, 240, 255, 230));
  r.FillPolygon(inner, Color::Rgba8(60, 170, 255, 120));
  return scene.AddSprite(r.ToSprite("heartShield", worldSize, worldSize));
}

}  // namespace sw
