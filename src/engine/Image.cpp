#include "engine/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Where the ray from the centre at `angle` (clockwise from 12 o'clock) leaves the rectangle.
Vec2 EdgePoint(float angle, float hx, float hy) {
  const float dx = std::sin(angle);
  const float dy = std::cos(angle);
  const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {dx * t, dy * t};
}

}  // namespace

bool Image::ContainsWorldPoint(Vec2 world) const {
  const GameObject& o = *gameObject();
  const Vec3 s = o.LossyScale();
  const Vec3 c = o.Position();
  const float hx = std::fabs(size.x * s.x) * 0.5f;
  const float hy = std::fabs(size.y * s.y) * 0.5f;
  return std::fabs(world.x - c.x) <= hx && std::fabs(world.y - c.y) <= hy;
}

// A fully transparent image still catches touches; it only costs nothing to draw.
void Image::Draw(Painter& painter) {
  if (fillAmount <= 0 || color.a <= 0) return;
  const GameObject& o = *gameObject();
  if (fillAmount >= 1) {
    painter.Quad(o, {0, 0}, size, sprite, color);
    return;
  }
  const float f = fillAmount;
  if (fill == Fill::Horizontal) {
    painter.Quad(o, {-size.x * 0.5f * (1 - f), 0}, {size.x * f, size.y}, sprite, color, {0, 0}, {f, 1});
    return;
  }
  if (fill == Fill::Vertical) {
    painter.Quad(o, {0, -size.y * 0.5f * (1 - f)}, {size.x, size.y * f}, sprite, color, {0, 0}, {1, f});
    return;
  }
  DrawRadial(painter);
}

// A pie from 12 o'clock clockwise. The rectangle's corners inside the swept angle are
// vertices of the fan, so every edge of the pie lies on one side of the rectangle.
void Image::DrawRadial(Painter& painter) {
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  if (hx <= 0 || hy <= 0) return;
  const float end = kTwoPi * fillAmount;
  const float corner = std::atan2(hx, hy);
  const float corners[4] = {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner};

  Vec2 local[7];
  int n = 0;
  local[n++] = {0, 0};
  local[n++] = EdgePoint(0, hx, hy);
  for (float a : corners) {
    if (a < end) local[n++] = EdgePoint(a, hx, hy);
  }
  local[n++] = EdgePoint(end, hx, hy);

  const GameObject& o = *gameObject();
  Vec2 world[7];
  Vec2 uv[7];
  for (int i = 0; i < n; ++i) {
    world[i] = o.TransformPoint({local[i].x, local[i].y, 0}).xy();
    uv[i] = {local[i].x / size.x + 0.5f, local[i].y / size.y + 0.5f};
  }
  painter.Polygon(world, uv, n, sprite, color);
}

}  // namespace eng
