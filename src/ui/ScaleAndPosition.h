#pragma once
// Fits the ninja to the screen width.
#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace sw {

class ScaleAndPosition : public eng::Component {
 public:
  eng::GameObject* character = nullptr;
  void Start() override;
};

}  // namespace sw
