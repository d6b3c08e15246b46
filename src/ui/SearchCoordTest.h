#pragma once
// Diagnostic: puts a marker on a circle of radius 2.5 at `angle` and draws guide lines (shown
// only in development runs).
#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace sw {

class SearchCoordTest : public eng::Component {
 public:
  eng::GameObject* coord = nullptr;
  float angle = 90;
  bool drawLines = false;  // development runs only
  void Awake() override;
};

}  // namespace sw
