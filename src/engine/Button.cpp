/*
 * Turns a press or a release into onClick, as clickOn chooses; both go through Click, so a
 * disabled or inactive button ignores them.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace eng {

Image* Button::TargetImage() const { return gameObject() != nullptr ? gameObject()->GetComponent<Image>() : nullptr; }

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (clickOn == ClickOn::Press) Click();
}

void Button::Released() {
  if (clickOn == ClickOn::Release) Click();
}

}  // namespace eng
