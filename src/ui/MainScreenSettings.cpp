/*
 * Records where the menu's pieces stand, sets the round buttons on a circle and runs the two
 * tweened transitions. Awake has to come first: OpenBackgroundMenu slides by the display size
 * measured there, and CloseBackgroundMenu slides to the positions saved there. Opening keeps the
 * steps of play in one sequence and the mask's scaling in another, while closing puts the field
 * reset and the menu's callbacks inside the mask's own sequence, so their order holds at any
 * transitionScale.
 */
#include "ui/MainScreenSettings.h"

#include <cmath>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "ui/UIController.h"

namespace sw {

namespace {
constexpr float kSlideSeconds = 1.0f;
constexpr float kOpenCloseSeconds = 0.2f;
constexpr float kOpenWidenSeconds = 0.5f;
constexpr float kCloseShrinkSeconds = 0.8f;
constexpr float kCloseGrowSeconds = 0.2f;
constexpr float kRunMaskScale = 4.0f;
// The left buttons go to 165, 195, 225 degrees and on, the right ones to 15, -15, -45, so equal
// indexes mirror each other across x = 0 and both rows run downwards.
constexpr int kLeftFirstDeg = 165;
constexpr int kRightFirstDeg = 15;
constexpr int kStepDeg = 30;
constexpr int kStartButtonDeg = 270;
constexpr float kStartButtonLift = 0.2f;

eng::Vec3 PositionOf(const eng::GameObject* go) { return go != nullptr ? go->Position() : eng::Vec3{}; }

// Whole degrees through single-precision trigonometry, measured from world x = 0.
void PlaceOnCircle(eng::GameObject* go, int degrees, float radius, float centreY) {
  if (go == nullptr) return;
  const float rad = static_cast<float>(degrees) * eng::kDeg2Rad;
  go->SetPosition({radius * std::cos(rad), centreY + radius * std::sin(rad), go->Position().z});
}

void MoveX(eng::GameObject* go, float x, float k) {
  if (go != nullptr) go->scene().Tweens().MoveX(go, x, kSlideSeconds * k);
}

void MoveY(eng::GameObject* go, float y, float k) {
  if (go != nullptr) go->scene().Tweens().MoveY(go, y, kSlideSeconds * k);
}
}  // namespace

void MainScreenSettings::Awake() {
  // A second controller still lays the menu out, as the first one did.
  Register();
  leftElementsPos = PositionOf(leftElements);
  rightElementsPos = PositionOf(rightElements);
  startButtonPos = PositionOf(startButton);
  upElementsPos = PositionOf(upElements);
  startCirclePosY = PositionOf(circleMaskTransform).y;

  const eng::Camera& cam = scene().MainCamera();
  // Twice the distance from world 0 to the left edge, which takes for granted a view centred on x
  // = 0: an edge at -2.8 gives 5.6.
  displayWidth = -2.0f * cam.ScreenToWorldPoint({0, 0, 0}).x;
  // The sign is opposite to the world y found at the point (screenWidth, screenHeight): a y of 5
  // there gives -10. The vertical slides in OpenBackgroundMenu use the value with its sign.
  displayHeight =
      -2.0f * cam.ScreenToWorldPoint({static_cast<float>(cam.screenWidth), static_cast<float>(cam.screenHeight), 0}).y;

  const eng::Vec3 s = gameObject()->LocalScale();
  gameObject()->SetLocalScale({displayWidth + 0.05f, 10.0f, s.z});
  if (circleMaskTransform != nullptr) {
    const eng::Vec3 p = circleMaskTransform->Position();
    circleMaskTransform->SetPosition({p.x, startCirclePosY, p.z});
  }
  SetStartPositionAllElements();
}

void MainScreenSettings::SetStartPositionAllElements() {
  const float scale = circleMaskTransform != nullptr ? circleMaskTransform->LocalScale().x : 1.0f;
  // The radius is twice the mask's scale, so scale 1 gives 2. The scale is read while Awake runs,
  // before a transition here has changed it; without a mask it counts as 1.
  const float radius = scale * 4.0f * 0.5f;
  for (std::size_t i = 0; i < leftButtons.size(); ++i) {
    PlaceOnCircle(leftButtons[i], kLeftFirstDeg + kStepDeg * static_cast<int>(i), radius, startCirclePosY);
  }
  for (std::size_t i = 0; i < rightButtons.size(); ++i) {
    PlaceOnCircle(rightButtons[i], kRightFirstDeg - kStepDeg * static_cast<int>(i), radius, startCirclePosY);
  }
  if (startButton != nullptr) {
    // The cosine of 270 degrees is zero but for rounding, so the button stands at the circle's
    // lowest point, raised by the lift: radius 2 puts it 1.8 below the centre.
    const float x = radius * std::cos(static_cast<float>(kStartButtonDeg) * eng::kDeg2Rad);
    startButton->SetPosition({x, startCirclePosY - radius + kStartButtonLift, startButton->Position().z});
  }
}

void MainScreenSettings::OpenBackgroundMenu() {
  const float k = transitionScale;
  MoveX(leftElements, -0.5f * displayWidth, k);
  MoveX(rightElements, 0.5f * displayWidth, k);
  MoveY(startButton, 0.5f * displayHeight + 5.0f, k);
  MoveY(upElements, -0.5f * displayHeight, k);
  eng::GameObject* mask = circleMaskTransform;
  // Without a mask the pieces still slide away, but neither sequence is made, so this call starts
  // no run.
  if (mask == nullptr) return;
  using Step = eng::TweenStep;
  // The field starts and the run begins at the same steps however fast the mask moves: they
  // are play, and a run recorded with less motion must play back the same without it.
  scene().Tweens().Sequence({
      Step::Wait(kOpenCloseSeconds),
      Step::Call([] { MoveLineController::instance->StartMove(); }),
      Step::Wait(kOpenWidenSeconds),
      Step::Call([] { GameCore::instance->StartGame(); }),
  });
  // With k = 0.5 the mask is shut at 0.1 s and wide at 0.35 s, while the calls above still come at
  // 0.2 s and 0.7 s.
  scene().Tweens().Sequence({
      Step::Scale(mask, {0, 0, 1}, kOpenCloseSeconds * k),
      Step::Scale(mask, {kRunMaskScale, kRunMaskScale, 1}, kOpenWidenSeconds * k),
  });
}

void MainScreenSettings::CloseBackgroundMenu() {
  const float k = transitionScale;
  MoveX(leftElements, leftElementsPos.x, k);
  MoveX(rightElements, rightElementsPos.x, k);
  MoveY(startButton, startButtonPos.y, k);
  MoveY(upElements, upElementsPos.y, k);
  eng::GameObject* mask = circleMaskTransform;
  if (mask == nullptr) return;
  // Set only once a mask is known to exist, because the last step of the sequence below is what
  // clears it.
  closing_ = true;
  using Step = eng::TweenStep;
  // Shrinking and growing take 0.8 + 0.2 s, times k, and so end together with the slides.
  scene().Tweens().Sequence({
      Step::Scale(mask, {0, 0, 0}, kCloseShrinkSeconds * k),
      // The field is reset only here, behind the fully closed mask.
      Step::Call([] {
        // The order matters: movement stops, both calls give their blocks back, and only then does
        // the new spawn begin.
        MoveLineController::instance->StopMove();
        SpawnBlockController::ReturnBlocksToPool(0);
        SpawnBlockController::ReturnBlocksToPool(1);
        SpawnBlockController::instance->StartSpawnBlocksWithCheckCollisionNew();
        UIController::instance->OnMaskClosed();
      }),
      Step::Scale(mask, {1, 1, 1}, kCloseGrowSeconds * k),
      Step::Call([this] {
        // Cleared before the call, so code reached from it already sees IsClosing() as false.
        closing_ = false;
        UIController::instance->OnRaycastAllButton();
      }),
  });
}

}  // namespace sw
