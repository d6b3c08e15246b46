/*
 * Fits a view of a given aspect into the window and converts between window pixels, where y runs
 * down, and world units, where y runs up.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect Camera::Fit(int w, int h, float aspect) {
  if (w <= 0 || h <= 0 || aspect <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
  PixelRect r{0, 0, w, h};
  // A window too wide keeps its height and gets bars at the sides: 1000 by 500 at aspect 0.5 gives
  // a view 250 wide at x 375.
  if (static_cast<float>(w) > static_cast<float>(h) * aspect) {
    r.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect)));
  } else {
    r.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)));
  }
  r.w = std::min(r.w, w);
  r.h = std::min(r.h, h);
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void Camera::UseView(PixelRect view) {
  screenWidth = view.w;
  screenHeight = view.h;
  pixelOrigin = {static_cast<float>(view.x), static_cast<float>(view.y)};
}

PixelRect Camera::View() const {
  return {static_cast<int>(pixelOrigin.x), static_cast<int>(pixelOrigin.y), screenWidth, screenHeight};
}

// Takes view pixels counted from the bottom left; the view's middle maps to center. The view's
// size must not be zero, as it is divided by.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float nx = screen.x / static_cast<float>(screenWidth) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(screenHeight) * 2.0f - 1.0f;
  return {center.x + nx * HalfWidth(), center.y + ny * halfHeight, 0};
}

Vec2 Camera::WorldToPixel(Vec2 world) const {
  const float nx = (world.x - center.x) / HalfWidth();
  const float ny = (world.y - center.y) / halfHeight;
  return {pixelOrigin.x + (nx + 1.0f) * 0.5f * static_cast<float>(screenWidth),
          pixelOrigin.y + (1.0f - ny) * 0.5f * static_cast<float>(screenHeight)};
}

Vec2 Camera::PixelToWorld(Vec2 pixel) const {
  const Vec2 p = pixel - pixelOrigin;
  // Flips y, because ScreenToWorldPoint measures it from the bottom.
  return ScreenToWorldPoint({p.x, static_cast<float>(screenHeight) - p.y, 0}).xy();
}

}  // namespace eng
