#pragma once
// A clickable UI element; needs an Image on the same object to catch touches.
//
// A click normally comes on the release over the button, so a press can still be taken back
// by dragging off (menu buttons). Action buttons that must answer at once fire on the press:
//
//   clickOn   pointer down        pointer up over the button   pointer up elsewhere
//   Release   -                   onClick                      -
//   Press     onClick             -                            -
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandler.h"

namespace eng {

class Image;

class Button : public Component, public PointerHandler {
 public:
  enum class ClickOn { Release, Press };
  bool interactable = true;
  ClickOn clickOn = ClickOn::Release;
  Event<> onClick;
  Image* TargetImage() const;
  // What a click does: listeners run only while interactable and active.
  void Click();
  void OnPointerDown(const PointerEvent&) override;
  // The pointer went up over this button after a press on it.
  void Released();
};

}  // namespace eng
