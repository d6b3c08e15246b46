/*
 * Plays a chest's opening as a function of one clock, the seconds since the "Open" trigger, so no
 * step is stored and a closed chest simply reads a negative time. Update turns that time into the
 * sideways shake and the pose of the drop child; Draw reads the time again and paints from back to
 * front: light, body, dark opening, lid. The shake is the only state handed from Update to Draw,
 * so Update has to run first for a frame to show its own shake.
 */
#include "scene/art/ChestView.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenRunner.h"

namespace sw {

namespace {

// The opening, in seconds from the trigger:
//   0.00 - 0.25  the chest shakes
//   0.15 - 0.45  the lid swings up
//   0.25 - 0.55  light comes up from inside, then breathes
//   0.30 - 0.90  the won skin rises out and grows to full size, then floats
constexpr float kShakeEnd = 0.25f;
constexpr float kLidStart = 0.15f, kLidEnd = 0.45f;
constexpr float kLightStart = 0.25f, kLightEnd = 0.55f;
constexpr float kDropStart = 0.3f, kDropEnd = 0.9f;
constexpr float kLidMaxDeg = 28.0f;
constexpr int kRays = 8;

// Progress through one interval, held at 0 before it and at 1 after it: at t = 0.3 the lid, moving
// from 0.15 to 0.45, is at 0.5. The two ends must differ, as their difference is the divisor.
float Phase(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

eng::Vec2 Rotate(eng::Vec2 v, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

float ChestView::OpenTime() const {
  // The -1 lies before every interval above, so a closed chest needs no separate flag.
  if (animator == nullptr || animator->LastTrigger() != "Open") return -1;
  return animator->TimeSinceTrigger();
}

void ChestView::Update(float dt) {
  (void)dt;
  const float t = OpenTime();
  // The swing shrinks linearly to zero at kShakeEnd, so the chest settles without a jump.
  shake_ = t >= 0 && t < kShakeEnd ? 0.05f * std::sin(t * 70.0f) * (1 - t / kShakeEnd) : 0;
  if (drop == nullptr) return;
  const bool shown = t >= kDropStart && drop->sprite != nullptr;
  drop->SetEnabled(shown);
  if (!shown) return;
  const float k = eng::Evaluate(eng::Ease::OutQuad, Phase(t, kDropStart, kDropEnd));
  const float bob = t > kDropEnd ? 0.05f * std::sin((t - kDropEnd) * 2.4f) : 0;
  const float s = dropScale * (0.25f + 0.75f * k);
  // The height runs from 0.1 to dropRise while the scale grows from a quarter of dropScale to all
  // of it. The bob starts at sin(0), so it joins the end of the rise smoothly.
  drop->gameObject()->SetLocalPosition({0, 0.1f + (dropRise - 0.1f) * k + bob, 0});
  drop->gameObject()->SetLocalScale({s, s, 1});
}

eng::Vec2 ChestView::World(eng::Vec2 local) const {
  // The shake is added in local space, before the chest's transform, so body, lid and light move
  // together.
  return gameObject()->TransformPoint({local.x + shake_, local.y, 0}).xy();
}

void ChestView::Draw(eng::Painter& painter) {
  const float t = OpenTime();
  if (t >= 0) DrawLight(painter, t);
  // DrawLid works out the body's top from the same -0.15; change both together or the lid leaves
  // the box.
  const float bodyY = -0.15f;
  const float hx = bodySize.x * 0.5f, hy = bodySize.y * 0.5f;
  const eng::Vec2 pts[4] = {World({-hx, bodyY - hy}), World({hx, bodyY - hy}), World({hx, bodyY + hy}),
                            World({-hx, bodyY + hy})};
  const eng::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  painter.Polygon(pts, uvs, 4, body, eng::Color{1, 1, 1, 1});
  if (t >= kLidStart) {  // the dark inside shows once the lid has lifted
    const float top = bodyY + hy;
    const eng::Vec2 hole[4] = {World({-hx * 0.9f, top - 0.1f}), World({hx * 0.9f, top - 0.1f}), World({hx * 0.86f, top + 0.04f}),
                               World({-hx * 0.86f, top + 0.04f})};
    painter.Polygon(hole, 4, eng::Color::Rgba8(30, 16, 10));
    painter.Polygon(hole, 4, light.WithAlpha(0.55f * Phase(t, kLightStart, kLightEnd)));
  }
  DrawLid(painter, t);
}

// Rays turn slowly behind a breathing glow, both in the chest's own light.
void ChestView::DrawLight(eng::Painter& painter, float t) const {
  const float k = Phase(t, kLightStart, kLightEnd);
  if (k <= 0) return;
  const float breathe = 0.85f + 0.15f * std::sin(t * 3.0f);
  const eng::Vec2 centre{0, 0.75f};
  const float radius = 1.25f * k * breathe;
  if (glow != nullptr) {
    const eng::Vec2 g[4] = {World(centre + eng::Vec2{-radius, -radius}), World(centre + eng::Vec2{radius, -radius}),
                            World(centre + eng::Vec2{radius, radius}), World(centre + eng::Vec2{-radius, radius})};
    const eng::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    painter.Polygon(g, uvs, 4, glow, light.WithAlpha(0.8f * k));
  }
  if (ray == nullptr) return;
  const float length = 1.5f * k, width = 0.32f;
  const eng::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < kRays; ++i) {
    // Eight rays stand 45 degrees apart, and all turn at half a radian per second.
    const float a = t * 0.5f + static_cast<float>(i) * 6.2831853f / kRays;
    const eng::Vec2 p[4] = {World(centre + Rotate({-width * 0.15f, 0}, a)), World(centre + Rotate({width * 0.15f, 0}, a)),
                            World(centre + Rotate({width * 0.5f, length}, a)), World(centre + Rotate({-width * 0.5f, length}, a))};
    // The ray sprite is brightest at its base, v = 0, and fades to the tip.
    painter.Polygon(p, uvs, 4, ray, light.WithAlpha(0.35f * k));
  }
}

// The lid swings up about its left back corner.
void ChestView::DrawLid(eng::Painter& painter, float t) const {
  const float k = t < 0 ? 0 : eng::Evaluate(eng::Ease::OutQuad, Phase(t, kLidStart, kLidEnd));
  const float bodyTop = -0.15f + bodySize.y * 0.5f;
  const float hx = lidSize.x * 0.5f;
  // Corners are measured from this hinge, so Rotate leaves the lower left one in place and raises
  // the right end. It sits 0.04 below the body's top, so the closed lid overlaps the box.
  const eng::Vec2 hinge{-hx, bodyTop - 0.04f};
  const float a = k * kLidMaxDeg * eng::kDeg2Rad;
  const eng::Vec2 lift{0, 0.12f * k};
  const eng::Vec2 corners[4] = {{0, 0}, {lidSize.x, 0}, {lidSize.x, lidSize.y}, {0, lidSize.y}};
  eng::Vec2 pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = World(hinge + lift + Rotate(corners[i], a));
  const eng::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  painter.Polygon(pts, uvs, 4, lid, eng::Color{1, 1, 1, 1});
}

}  // namespace sw
