/*
 * Derives a look from the animator's trigger count and booleans. Update stores the look and
 * advances the fade, while Alpha and Draw work it out again without storing it, so a change made
 * after Update still shows in the same frame.
 */
#include "fx/ShieldBubble.h"

#include <algorithm>
#include <cmath>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/Painter.h"

namespace sw {

namespace {
constexpr float kPopSeconds = 0.2f;
constexpr float kBlinkLow = 0.3f;
}  // namespace

ShieldBubble::Look ShieldBubble::Current(float* fadedFor) const {
  *fadedFor = fadedFor_;
  if (animator == nullptr) return Look::Hidden;
  Look look = look_;
  // A changed count means a new start, which also cuts short a running fade.
  if (animator->TriggerCount("Start") != starts_) {
    look = Look::Shown;
    *fadedFor = 0;
  }
  if (look == Look::Shown && animator->GetBool("EndTime")) {
    look = Look::Fading;
    *fadedFor = 0;
  }
  return look;
}

void ShieldBubble::Update(float dt) {
  clock_ += dt;
  look_ = Current(&fadedFor_);
  // Must follow Current, which compares against the old count.
  if (animator != nullptr) starts_ = animator->TriggerCount("Start");
  if (look_ != Look::Fading) return;
  fadedFor_ += dt;
  if (fadedFor_ >= kFadeSeconds) look_ = Look::Hidden;
}

float ShieldBubble::Alpha() const {
  if (!GameCore::instance->isStartGame) return 0;
  float fadedFor = 0;
  switch (Current(&fadedFor)) {
    case Look::Hidden:
      return 0;
    case Look::Fading:
      return std::max(0.0f, 1 - fadedFor / kFadeSeconds);
    case Look::Shown:
      break;
  }
  // At 4 Hz each cycle is 0.125 s at full opacity, then 0.125 s at 0.3.
  if (animator->GetBool("EndingTime")) return std::sin(clock_ * 6.2831853f * kBlinkHz) > 0 ? 1 : kBlinkLow;
  return 1;
}

void ShieldBubble::Draw(eng::Painter& painter) {
  const float alpha = Alpha();
  if (alpha <= 0) return;
  // A positive alpha implies a non-null animator, since Current answers Hidden without one.
  const float since = animator->TimeSinceTrigger();
  const float pop = since < kPopSeconds ? 0.6f + 0.4f * since / kPopSeconds : 1.0f;
  const float breathe = 1 + 0.03f * std::sin(clock_ * 5);
  painter.Quad(*gameObject(), {0, 0}, size * (pop * breathe), sprite, eng::Color{1, 1, 1, alpha});
}

}  // namespace sw
