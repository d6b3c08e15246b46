#pragma once
// The conveyor: two 10-unit line segments, each with a left and a right column, moving down
// at the field's speed and leap-frogging each other; owns the speed of the field.
#include "engine/SceneSingleton.h"

namespace eng {
class GameObject;
}

namespace sw {

class MoveLineController : public eng::SceneSingleton<MoveLineController> {
 public:

  eng::GameObject* moveLine[2] = {nullptr, nullptr};
  // [segment][column]: column 0 is the left one.
  eng::GameObject* moveLineTransform[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  float moveSpeed = 3;
  bool isStart = false;
  float startPosY = 0;

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  void StartMove();
  void StopMove();
  void ResetSpeed();
  void IncreaseSpeed();
  float GetSpeedValue() const { return moveSpeed; }

 private:
  void BuildGrid();
  void LayOutTallScreen();
  void MoveLinesToStartPos();
  void CheckAndMoveLine(float dt);
};

}  // namespace sw
