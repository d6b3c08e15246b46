#pragma once
// Moves four clouds and four stars of the backdrop sideways and wraps them around.
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace sw {

class ParalaxController : public eng::Component {
 public:
  float xPosCam = 0;
  std::vector<eng::GameObject*> cloud;
  std::vector<eng::GameObject*> star;

  void Start() override;
  void Update(float dt) override;

 private:
  eng::Routine CheckPositions();
  eng::RoutineHandle check_;
};

}  // namespace sw
