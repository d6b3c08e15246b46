#pragma once
// Press feedback of a menu button: a little larger while held.
#include "engine/Component.h"
#include "engine/PointerHandler.h"

namespace sw {

class UpDownSizeButton : public eng::Component, public eng::PointerHandler {
 public:
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
  void OnPointerExit(const eng::PointerEvent& e) override;
};

}  // namespace sw
