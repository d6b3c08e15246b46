#include "engine/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Painter.h"

namespace eng {

void Text::Draw(Painter& painter) {
  if (text.empty()) return;
  const GameObject& o = *gameObject();
  const Vec3 scale = o.LossyScale();
  const float height = static_cast<float>(fontSize) * painter.camera().UnitsPerPixel() * std::fabs(scale.y);
  painter.Text(text, o.Position().xy(), height, color, maxWidth * std::fabs(scale.x));
}

}  // namespace eng
