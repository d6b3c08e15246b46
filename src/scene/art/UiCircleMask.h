#pragma once
// The circle mask: paints the menu background everywhere except a circle of radius
// 2 x the object's x scale around it, so the field shows through the hole. At scale 0 the field
// is hidden; at 4 the hole covers the whole view.
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace sw {

class UiCircleMask : public eng::Renderer {
 public:
  eng::Color color;
  eng::Color rimColor;
  float rimWidth = 0.05f;
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
