#pragma once
// UI image: a sprite or flat colour over a rectangle of `size` local units. Catches touches
// while raycastTarget is on. fillAmount below 1 draws only part of it (horizontal or radial).
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {

struct Sprite;

class Image : public Renderer {
 public:
  enum class Fill { Horizontal, Vertical, Radial };
  Image() { sortingOrder = kUiOrder; }
  Image* AsImage() override { return this; }
  const Sprite* sprite = nullptr;
  Color color;
  Vec2 size{1, 1};
  float fillAmount = 1;
  Fill fill = Fill::Horizontal;
  bool raycastTarget = true;
  bool ContainsWorldPoint(Vec2 world) const;
  void Draw(Painter& painter) override;

 private:
  void DrawRadial(Painter& painter);
};

}  // namespace eng
