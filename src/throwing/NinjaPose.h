#pragma once
// The ninja's throw animation: on each "Throw" trigger of its animator the front hand swings
// forward and the body leans into the throw for a quarter of a second. Mirroring the ninja's
// x scale turns the whole pose to the other side.
#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace sw {

class NinjaPose : public eng::Component {
 public:
  static constexpr float kThrowSeconds = 0.25f;
  eng::Animator* animator = nullptr;
  eng::GameObject* head = nullptr;
  eng::GameObject* body = nullptr;
  eng::GameObject* frontHand = nullptr;
  eng::GameObject* backHand = nullptr;

  void Start() override;
  bool OnlyShows() const override { return true; }
  void Update(float dt) override;
  // 0 at rest, rising to 1 and back over the throw.
  float ThrowPhase() const;

 private:
  struct Rest {
    eng::Vec3 head, body, frontHand, backHand;
  };
  Rest rest_;
};

}  // namespace sw
