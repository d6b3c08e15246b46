#pragma once
// The main orthographic camera: a view centred on `center`, `halfHeight` world units from the
// centre to the top edge, over a screen of screenWidth x screenHeight pixels. The screen may be
// a rectangle inside a larger drawing target (letterboxing): pixelOrigin is its top-left corner
// there, and WorldToPixel / PixelToWorld speak the target's pixels.
#include "platform/Math.h"

namespace eng {

// A rectangle of whole pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

class Camera {
 public:
  Vec2 center{0, 5};
  float halfHeight = 5.6f;
  int screenWidth = 540;
  int screenHeight = 1080;
  Vec2 pixelOrigin{0, 0};

  // The largest rectangle of width / height = aspect that fits in w x h pixels, centred.
  static PixelRect Fit(int w, int h, float aspect);
  // Makes the screen that rectangle of the target.
  void UseView(PixelRect view);
  PixelRect View() const;

  // Moves the picture only (a shake of the view): drawing adds it, input and the game's own
  // screen-to-world questions do not.
  Vec2 drawOffset{0, 0};

  float HalfWidth() const { return halfHeight * static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }
  // Screen point in pixels with the origin at the bottom-left corner, y up.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World point to target pixels with the origin at the top-left corner, y down (for drawing).
  Vec2 WorldToPixel(Vec2 world) const;
  // Target pixels with the origin at the top-left corner (window and mouse coordinates) to world.
  Vec2 PixelToWorld(Vec2 pixel) const;
  // World units covered by one screen pixel.
  float UnitsPerPixel() const { return 2.0f * halfHeight / static_cast<float>(screenHeight); }
};

}  // namespace eng
