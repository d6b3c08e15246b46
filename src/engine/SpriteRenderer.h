#pragma once
// Draws a sprite (or a plain rectangle when sprite is null) on its object.
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {

struct Sprite;

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color;
  Vec2 size{1, 1};  // local units when there is no sprite; a sprite brings its own size
  void Draw(Painter& painter) override;
};

}  // namespace eng
