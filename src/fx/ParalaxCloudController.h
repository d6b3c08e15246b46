#pragma once
// A self-moving backdrop cloud layer that wraps around.
#include "engine/Component.h"

namespace sw {

class ParalaxCloudController : public eng::Component {
 public:
  float speed = 0.1f;
  float xPosCam = 0;

  void Start() override;
  bool OnlyShows() const override { return true; }
  void Update(float dt) override;

 private:
  eng::Routine CheckPosition();
  eng::RoutineHandle check_;
};

}  // namespace sw
