/*
 * Applies presses from a recording or a shell by calling the same button and controllers that the
 * game's own input reaches. Nothing is queued or stored: each call acts at once on whichever
 * controllers are registered.
 */
#include "core/GameCore.h"
#include "engine/Button.h"
#include "scene/MainScene.h"
#include "throwing/ThrowObjectController.h"
#include "ui/MainScreenSettings.h"
#include "ui/PauseController.h"
#include "ui/UIController.h"

namespace sw {

bool PressStart(eng::Scene& scene) {
  (void)scene;
  // isStartGame guards against a second start while a run is on.
  if (UIController::instance == nullptr || GameCore::instance == nullptr || GameCore::instance->isStartGame) return false;
  if (MainScreenSettings::instance != nullptr && MainScreenSettings::instance->IsClosing()) return false;
  // The button's click, as a tap runs it: its sound and every other listener too.
  if (UIController::instance->startButton == nullptr) return false;
  UIController::instance->startButton->Click();
  return true;
}

void ApplyPlayAction(eng::Scene& scene, PlayAction action) {
  (void)scene;
  ThrowObjectController* launcher = ThrowObjectController::instance;
  PauseController* pause = PauseController::instance;
  // An action whose controller is missing is dropped silently, and the results of these calls are
  // not reported to the caller.
  switch (action) {
    case PlayAction::Left:
      if (launcher != nullptr) launcher->ClickLeft();
      break;
    case PlayAction::Right:
      if (launcher != nullptr) launcher->ClickRight();
      break;
    case PlayAction::Pause:
      if (pause != nullptr) pause->Pause();
      break;
    case PlayAction::Resume:
      if (pause != nullptr) pause->Resume();
      break;
    case PlayAction::Menu:
      if (pause != nullptr) pause->BackToMenu();
      break;
  }
}

}  // namespace sw
