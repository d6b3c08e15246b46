#pragma once
// Draws the mark of a coloured block's kind (coin, shield, skull) upright and square in world
// units, whatever the block's y scale, centred on the part of the block that is on screen,
// so no kind is told by colour alone. Nothing for white blocks or while the block breaks.
#include "engine/Renderer.h"

namespace eng {
struct Sprite;
}

namespace sw {

class FieldBlockSymbol : public eng::Renderer {
 public:
  const eng::Sprite* gold = nullptr;
  const eng::Sprite* immun = nullptr;
  const eng::Sprite* debuff = nullptr;
  float maxSize = 0.56f;  // world units
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
