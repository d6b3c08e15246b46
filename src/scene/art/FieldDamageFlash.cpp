#include "scene/art/FieldDamageFlash.h"

#include <cmath>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "ui/SettingsController.h"

namespace sw {

void FieldDamageFlash::Draw(eng::Painter& painter) {
  const auto* anim = gameObject()->GetComponent<eng::Animation>();
  if (anim == nullptr || anim->CurrentClip() != "TakeDamage") return;
  const float t = anim->TimeSincePlay() / duration;
  if (t >= 1 || t < 0) return;
  const float fade = 1 - t;
  // Local units: the block's own x scale widens the shake with the block.
  const float shake = SettingsController::ReducedMotion() ? 0.0f : std::sin(t * 38.0f) * 0.07f * fade;
  const eng::Color flash = eng::Color::Rgba8(255, 70, 60).WithAlpha(0.75f * fade);
  painter.Quad(*gameObject(), {shake, 0}, {1, 1}, body, flash);
}

}  // namespace sw
