#pragma once
// Shows a black block's "TakeDamage" clip while it plays: a red flash over the body that
// shakes sideways (unless the player asked for less motion) and fades out.
#include "engine/Renderer.h"

namespace eng {
struct Sprite;
}

namespace sw {

class FieldDamageFlash : public eng::Renderer {
 public:
  const eng::Sprite* body = nullptr;
  float duration = 0.35f;
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
