/*
 * Turns the time since the animator's last trigger into an opacity and draws the cloud as three
 * quads of one sprite, swaying with a sine of the accumulated clock.
 */
#include "fx/DebuffCloud.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Painter.h"

namespace sw {

float DebuffCloud::Alpha() const {
  if (animator == nullptr) return 0;
  const float t = animator->TimeSinceTrigger();
  // Rises linearly to 0.85 and stays there: 0.3 seconds in, it is 0.425.
  if (animator->LastTrigger() == "Start") return kOpacity * std::min(1.0f, t / kInSeconds);
  if (animator->LastTrigger() == "End") return kOpacity * std::max(0.0f, 1 - t / kOutSeconds);
  return 0;
}

void DebuffCloud::Draw(eng::Painter& painter) {
  const float alpha = Alpha();
  if (alpha <= 0) return;
  const float drift = 0.08f * std::sin(clock_ * 0.9f);
  const eng::Color c{1, 1, 1, alpha};
  painter.Quad(*gameObject(), {drift, 0}, size, sprite, c);
  painter.Quad(*gameObject(), {-drift * 1.5f - size.x * 0.3f, -size.y * 0.25f}, size * 0.6f, sprite, c);
  painter.Quad(*gameObject(), {drift * 1.2f + size.x * 0.32f, -size.y * 0.2f}, size * 0.55f, sprite, c);
}

}  // namespace sw
