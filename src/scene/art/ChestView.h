#pragma once
// How a chest looks: closed, or opening after its animation controller gets "Open" (a shake,
// the lid swinging up, light from inside, the won skin rising out in the drop display).
// Re-activating the chest closes it again, as its controller returns to its entry state.
#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {
class Animator;
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace sw {

class ChestView : public eng::Renderer {
 public:
  eng::Animator* animator = nullptr;
  eng::SpriteRenderer* drop = nullptr;  // a child of the chest, drawn over it
  const eng::Sprite* body = nullptr;
  const eng::Sprite* lid = nullptr;
  const eng::Sprite* glow = nullptr;
  const eng::Sprite* ray = nullptr;
  eng::Color light;
  eng::Vec2 bodySize{1.7f, 0.95f};
  eng::Vec2 lidSize{1.78f, 0.52f};
  float dropScale = 1.4f;
  float dropRise = 1.35f;  // how far above the chest's centre the won skin comes to rest

  bool OnlyShows() const override { return true; }

  void Update(float dt) override;
  void Draw(eng::Painter& painter) override;

  // Seconds since the last "Open", or a negative value while closed.
  float OpenTime() const;

 private:
  void DrawLight(eng::Painter& painter, float t) const;
  void DrawLid(eng::Painter& painter, float t) const;
  eng::Vec2 World(eng::Vec2 local) const;
  float shake_ = 0;
};

}  // namespace sw
