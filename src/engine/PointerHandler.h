#pragma once
// Interface for components that react to the pointer. A press goes to the topmost image that
// catches touches under the pointer; each event then goes to the first handler found on that
// object or its ancestors.
//
//   frame  pointer              events
//   1      down on A            A.OnPointerDown
//   2      moves off A          A.OnPointerExit
//   3      up (anywhere)        A.OnPointerUp; a click only if released over A
#include "platform/Math.h"

namespace eng {

struct PointerEvent {
  Vec2 world;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

}  // namespace eng
