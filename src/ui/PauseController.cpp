#include "ui/PauseController.h"

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace sw {

void PauseController::Awake() {
  if (!Register()) return;
}

void PauseController::Start() {
  if (overlay != nullptr) overlay->SetActive(false);
  if (resumeButton != nullptr) resumeButton->onClick.Subscribe([this] { Resume(); });
  if (menuButton != nullptr) menuButton->onClick.Subscribe([this] { BackToMenu(); });
}

bool PauseController::Pause() {
  if (paused_ || GameCore::instance == nullptr || !GameCore::instance->isStartGame) return false;
  GameCore::Notify(PlayAction::Pause);
  paused_ = true;
  scene().SetPaused(true);
  // A shake caught mid-swing would hold the card askew; the next frame step sets it again.
  scene().MainCamera().drawOffset = {0, 0};
  if (overlay != nullptr) overlay->SetActive(true);
  return true;
}

void PauseController::Resume() {
  if (!paused_) return;
  GameCore::Notify(PlayAction::Resume);
  Unpause();
}

void PauseController::Unpause() {
  paused_ = false;
  scene().SetPaused(false);
  if (overlay != nullptr) overlay->SetActive(false);
}

// The closing transition needs the clock running, so the run ends after the resume.
void PauseController::BackToMenu() {
  if (!paused_) return;
  GameCore::Notify(PlayAction::Menu);
  Unpause();
  if (GameCore::instance->isStartGame) GameCore::instance->LoseGame();
}

bool PauseController::Toggle() {
  if (paused_) {
    Resume();
    return true;
  }
  return Pause();
}

}  // namespace sw
