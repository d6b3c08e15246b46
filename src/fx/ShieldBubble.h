#pragma once
// Draws the shield bubble around the ninja from the shield's animator: "Start" shows it (with
// a short pop), "EndingTime" makes it blink, "EndTime" fades it out. Hidden outside a run, so
// the reset look that a lost run leaves behind shows nothing over the menu.
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {
class Animator;
struct Sprite;
}  // namespace eng

namespace sw {

class ShieldBubble : public eng::Renderer {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kBlinkHz = 4;
  eng::Animator* animator = nullptr;
  const eng::Sprite* sprite = nullptr;
  eng::Vec2 size{1.6f, 1.6f};

  void Update(float dt) override;
  void Draw(eng::Painter& painter) override;
  // Opacity the bubble is drawn with this frame, 0 when hidden.
  float Alpha() const;

 private:
  float endTimeFor_ = 0;
  float clock_ = 0;
};

}  // namespace sw
