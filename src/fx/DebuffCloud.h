#pragma once
// Draws the dark debuff cloud over the field from its animator: "Start" rolls it in, "End"
// lets it fade; re-activating the object (the animator's entry state) hides it at once.
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {
class Animator;
struct Sprite;
}  // namespace eng

namespace sw {

class DebuffCloud : public eng::Renderer {
 public:
  static constexpr float kInSeconds = 0.6f;
  static constexpr float kOutSeconds = 0.8f;
  static constexpr float kOpacity = 0.85f;
  eng::Animator* animator = nullptr;
  const eng::Sprite* sprite = nullptr;
  eng::Vec2 size{6, 2.4f};

  void Update(float dt) override { clock_ += dt; }
  bool OnlyShows() const override { return true; }
  void Draw(eng::Painter& painter) override;
  float Alpha() const;

 private:
  float clock_ = 0;
};

}  // namespace sw
