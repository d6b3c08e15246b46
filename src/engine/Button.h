#pragma once
// A clickable UI element; needs an Image on the same object to catch touches.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandler.h"

namespace eng {

class Image;

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Event<> onClick;
  Image* TargetImage() const;
  // What a click does: listeners run only while interactable and active.
  void Click();
};

}  // namespace eng
