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

  // Past 2.5 half-widths right of the centre an object comes back 2.5 half-widths left of it;
  // xPosCam is the (negative) world x of the screen's left edge.
  static void WrapAround(eng::GameObject* go, float xPosCam);

  void Start() override;
  bool OnlyShows() const override { return true; }
  void Update(float dt) override;

 private:
  eng::Routine CheckPositions();
  eng::RoutineHandle check_;
};

}  // namespace sw
