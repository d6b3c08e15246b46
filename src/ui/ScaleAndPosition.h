#pragma once
// Fits the ninja to the screen's shape: its size is a fixed share of the screen at the shape the
// game is laid out for (1:2), and follows the width / height ratio otherwise, never the pixel
// count. The target is the ninja's fitting object, not the one that the throws mirror.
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
