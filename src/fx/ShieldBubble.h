#pragma once
// Draws the shield bubble around the ninja from the shield's animator: "Start" shows it (with
// a short pop), "EndingTime" makes it blink, "EndTime" fades it out, and it stays hidden until
// the next "Start". Clearing the booleans after the fade (the end of the shield routine, or a
// lost run's reset) is not a new shield, so it brings nothing back. Hidden outside a run, so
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

  bool OnlyShows() const override { return true; }

  void Update(float dt) override;
  void Draw(eng::Painter& painter) override;
  // Opacity the bubble is drawn with this frame, 0 when hidden.
  float Alpha() const;

 private:
  enum class Look { Hidden, Shown, Fading };
  // What the animator asks for now, given what it asked for before; const so Alpha can ask.
  Look Current(float* fadedFor) const;

  Look look_ = Look::Hidden;
  int starts_ = 0;  // "Start" triggers seen
  float fadedFor_ = 0;
  float clock_ = 0;
};

}  // namespace sw
