#include "ui/UpDownSizeButton.h"

#include "engine/Button.h"
#include "engine/GameObject.h"

namespace sw {

namespace {
constexpr eng::Vec3 kPressedScale{1.1f, 1.1f, 1.1f};
constexpr eng::Vec3 kRestScale{1, 1, 1};
}  // namespace

// A button that would not take the press does not swell: it must not look pressable.
void UpDownSizeButton::OnPointerDown(const eng::PointerEvent&) {
  const auto* button = gameObject()->GetComponent<eng::Button>();
  if (button != nullptr && !button->interactable) return;
  gameObject()->SetLocalScale(kPressedScale);
}
void UpDownSizeButton::OnPointerUp(const eng::PointerEvent&) { gameObject()->SetLocalScale(kRestScale); }
void UpDownSizeButton::OnPointerExit(const eng::PointerEvent&) { gameObject()->SetLocalScale(kRestScale); }

}  // namespace sw
