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

void ShieldBubble::Update(float dt) {
  clock_ += dt;
  const bool ended = animator != nullptr && animator->GetBool("EndTime");
  endTimeFor_ = ended ? endTimeFor_ + dt : 0;
}

float ShieldBubble::Alpha() const {
  if (animator == nullptr || animator->LastTrigger() != "Start") return 0;
  if (GameCore::instance != nullptr && !GameCore::instance->isStartGame) return 0;
  if (animator->GetBool("EndTime")) return std::max(0.0f, 1 - endTimeFor_ / kFadeSeconds);
  if (animator->GetBool("EndingTime")) return std::sin(clock_ * 6.2831853f * kBlinkHz) > 0 ? 1 : kBlinkLow;
  return 1;
}

void ShieldBubble::Draw(eng::Painter& painter) {
  const float alpha = Alpha();
  if (alpha <= 0) return;
  const float since = animator->TimeSinceTrigger();
  const float pop = since < kPopSeconds ? 0.6f + 0.4f * since / kPopSeconds : 1.0f;
  const float breathe = 1 + 0.03f * std::sin(clock_ * 5);
  painter.Quad(*gameObject(), {0, 0}, size * (pop * breathe), sprite, eng::Color{1, 1, 1, alpha});
}

}  // namespace sw
