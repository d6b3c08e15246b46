#include "engine/Camera.h"

namespace eng {

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float nx = screen.x / static_cast<float>(screenWidth) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(screenHeight) * 2.0f - 1.0f;
  return {center.x + nx * HalfWidth(), center.y + ny * halfHeight, 0};
}

Vec2 Camera::WorldToPixel(Vec2 world) const {
  const float nx = (world.x - center.x) / HalfWidth();
  const float ny = (world.y - center.y) / halfHeight;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(screenWidth), (1.0f - ny) * 0.5f * static_cast<float>(screenHeight)};
}

Vec2 Camera::PixelToWorld(Vec2 pixel) const {
  return ScreenToWorldPoint({pixel.x, static_cast<float>(screenHeight) - pixel.y, 0}).xy();
}

}  // namespace eng
