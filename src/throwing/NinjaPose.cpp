/*
 * Poses the ninja from the time since the animator's last "Throw" trigger. Start stores the
 * resting places, and each Update sets every part from them plus an offset scaled by ThrowPhase,
 * so nothing drifts and a new trigger simply restarts the motion.
 */
#include "throwing/NinjaPose.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace sw {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLeanDegrees = -14;  // clockwise: toward +x, the side the ninja faces
const eng::Vec3 kHandSwing{0.34f, 0.22f, 0};
const eng::Vec3 kHeadLean{0.12f, -0.05f, 0};

eng::Vec3 At(eng::GameObject* go) { return go != nullptr ? go->LocalPosition() : eng::Vec3{}; }

void Place(eng::GameObject* go, eng::Vec3 p) {
  if (go != nullptr) go->SetLocalPosition(p);
}

}  // namespace

void NinjaPose::Start() { rest_ = {At(head), At(body), At(frontHand), At(backHand)}; }

float NinjaPose::ThrowPhase() const {
  if (animator == nullptr || animator->LastTrigger() != "Throw") return 0;
  const float t = animator->TimeSinceTrigger();
  if (t < 0 || t >= kThrowSeconds) return 0;
  // Half a sine wave: 0 at the start, 1 at 0.125 s, and back near 0 at 0.25 s, so the pose ends
  // without a jump.
  return std::sin(kPi * t / kThrowSeconds);
}

void NinjaPose::Update(float) {
  const float k = ThrowPhase();
  Place(frontHand, rest_.frontHand + kHandSwing * k);
  Place(backHand, rest_.backHand - kHandSwing * (0.3f * k));
  Place(head, rest_.head + kHeadLean * k);
  Place(body, rest_.body);
  if (body != nullptr) body->SetLocalEulerAngles({0, 0, kLeanDegrees * k});
}

}  // namespace sw
