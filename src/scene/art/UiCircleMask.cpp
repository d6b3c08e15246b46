#include "scene/art/UiCircleMask.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace sw {

namespace {
// Far enough past any portrait screen's corners that the ring's outer edge is never seen.
constexpr float kOuterRadius = 40.0f;
constexpr int kSegments = 96;
}  // namespace

void UiCircleMask::Draw(eng::Painter& painter) {
  const eng::GameObject& o = *gameObject();
  const eng::Vec2 centre = o.Position().xy();
  const float hole = 2.0f * std::fabs(o.LossyScale().x);
  painter.Ring(centre, hole, kOuterRadius, color, kSegments);
  if (hole > rimWidth) painter.Ring(centre, hole - rimWidth, hole, rimColor, kSegments);
}

}  // namespace sw
