#pragma once
// Lays the start menu's buttons out on a circle around the circle mask and animates the
// passage between the start menu and a run.
#include <vector>

#include "engine/SceneSingleton.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
}

namespace sw {

class MainScreenSettings : public eng::SceneSingleton<MainScreenSettings> {
 public:

  eng::GameObject* circleMaskTransform = nullptr;
  eng::GameObject* leftElements = nullptr;
  eng::GameObject* rightElements = nullptr;
  eng::GameObject* startButton = nullptr;
  eng::GameObject* upElements = nullptr;
  eng::Vec3 leftElementsPos;
  eng::Vec3 rightElementsPos;
  eng::Vec3 startButtonPos;
  eng::Vec3 upElementsPos;
  std::vector<eng::GameObject*> leftButtons;
  std::vector<eng::GameObject*> rightButtons;
  float startCirclePosY = 0;
  // Every movement of both transitions takes this share of its time: 1, or kReducedMotionScale
  // when the player asked for less motion. The moments of play (the field's start, the run's
  // start) keep their times.
  static constexpr float kReducedMotionScale = 0.5f;
  float transitionScale = 1.0f;
  float displayWidth = 0;
  float displayHeight = 0;

  eng::GameObject* CircleMaskTransform() const { return circleMaskTransform; }
  void SetCircleMaskTransform(eng::GameObject* go) { circleMaskTransform = go; }

  void Awake() override;

  void OpenBackgroundMenu();
  void CloseBackgroundMenu();
  // From CloseBackgroundMenu until the mask has opened again and the field has been reset.
  bool IsClosing() const { return closing_; }

 private:
  void SetStartPositionAllElements();
  bool closing_ = false;
};

}  // namespace sw
