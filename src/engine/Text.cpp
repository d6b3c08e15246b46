/*
 * Draws a label in up to nine passes, the rim copies first so that the glyphs end up on top.
 * Prepare and Draw share one skip test and one height, so the texture made ahead is the one Draw
 * asks for.
 */
#include "engine/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace eng {

namespace {
// Eight directions around the glyphs: the same cached texture drawn dark, offset, first.
constexpr float kRim[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
}  // namespace

float Text::DrawnHeight(const Painter& painter) const {
  // With fontSize 40, 0.01 units per pixel and a y scale of -0.5 this gives 0.2.
  return static_cast<float>(fontSize) * painter.camera().UnitsPerPixel() * std::fabs(gameObject()->LossyScale().y);
}

void Text::Prepare(Painter& painter) const {
  if (text.empty() || color.a <= 0) return;
  painter.PrepareText(text, DrawnHeight(painter));
}

void Text::Draw(Painter& painter) {
  if (text.empty() || color.a <= 0) return;
  const GameObject& o = *gameObject();
  const Vec3 scale = o.LossyScale();
  const float upp = painter.camera().UnitsPerPixel();
  const float height = DrawnHeight(painter);
  const Vec2 at = o.Position().xy();
  const float width = maxWidth * std::fabs(scale.x);
  if (outlinePixels > 0) {
    const float r = outlinePixels * upp;
    // The rim fades with its label: 0.85 on a label at alpha 0.5 gives 0.425.
    const Color rim = outlineColor.WithAlpha(outlineColor.a * color.a);
    for (const auto& d : kRim) painter.Text(text, at + Vec2{d[0] * r, d[1] * r}, height, rim, width);
  }
  painter.Text(text, at, height, color, width);
}

}  // namespace eng
