/*
 * Stops the scene's clock for a pause and the countdown that ends it. The state is paused_ with
 * countdownLeft_: neither is set during play, only paused_ while the card is shown, and both while
 * counting. Update does not run on a stopped clock, so Awake registers StepCountdown as the paused
 * step; it ends in Unpause, the one place that clears paused_. Each accepted press is reported
 * through GameCore::Notify before the state changes.
 */
#include "ui/PauseController.h"

#include <cmath>
#include <string>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "fx/AudioController.h"

namespace sw {

void PauseController::Awake() {
  if (!Register()) return;
  scene().SetPausedStep([this](float dt) { StepCountdown(dt); });
}

void PauseController::Start() {
  if (overlay != nullptr) overlay->SetActive(false);
  if (countdownText != nullptr) countdownText->gameObject()->SetActive(false);
  if (resumeButton != nullptr) resumeButton->onClick.Subscribe([this] { Resume(); });
  if (menuButton != nullptr) menuButton->onClick.Subscribe([this] { BackToMenu(); });
  if (pauseButton != nullptr) pauseButton->onClick.Subscribe([this] { Pause(); });
  SetPauseButtonLive(false);
}

// Runs only while the clock runs: a paused scene skips it, and the pause keeps the button off.
void PauseController::Update(float dt) {
  (void)dt;
  SetPauseButtonLive(GameCore::instance != nullptr && GameCore::instance->isStartGame);
}

void PauseController::SetPauseButtonLive(bool live) {
  if (pauseButton == nullptr) return;
  live = live && offersPause;
  pauseButton->interactable = live;
  // The alpha follows the same flag, so a button that takes no press is not seen either.
  if (eng::Image* image = pauseButton->TargetImage()) image->color = image->color.WithAlpha(live ? 1.0f : 0.0f);
}

bool PauseController::Pause() {
  if (paused_ && CountingDown()) {
    GameCore::Notify(PlayAction::Pause);
    // Zero ends CountingDown(), so StepCountdown does nothing and Resume is accepted again, with a
    // full count. The clock was never restarted, so it needs no new stop.
    countdownLeft_ = 0;
    if (countdownText != nullptr) countdownText->gameObject()->SetActive(false);
    HideBright(true);
    if (overlay != nullptr) overlay->SetActive(true);
    return true;
  }
  if (paused_ || GameCore::instance == nullptr || !GameCore::instance->isStartGame) return false;
  GameCore::Notify(PlayAction::Pause);
  paused_ = true;
  scene().SetPaused(true);
  SetPauseButtonLive(false);
  // A shake caught mid-swing would hold the card askew; the next frame step sets it again.
  scene().MainCamera().drawOffset = {0, 0};
  if (AudioController::instance != nullptr) AudioController::instance->HoldAmbient(true);
  HideBright(true);
  if (overlay != nullptr) overlay->SetActive(true);
  return true;
}

void PauseController::Resume() {
  if (!paused_ || CountingDown()) return;
  // The countdown runs on the stopped clock's steps, so a replay of this press counts the same.
  GameCore::Notify(PlayAction::Resume);
  if (overlay != nullptr) overlay->SetActive(false);
  HideBright(false);
  // Three steps of 0.5 s make 1.5 s, and the first number is shown at once rather than on the next
  // step.
  countdownLeft_ = static_cast<float>(kCountdownFrom) * kCountdownStepSeconds;
  ShowCountdown();
}

void PauseController::Unpause() {
  paused_ = false;
  countdownLeft_ = 0;
  scene().SetPaused(false);
  if (overlay != nullptr) overlay->SetActive(false);
  if (countdownText != nullptr) countdownText->gameObject()->SetActive(false);
  if (AudioController::instance != nullptr) AudioController::instance->HoldAmbient(false);
  HideBright(false);
  SetPauseButtonLive(GameCore::instance != nullptr && GameCore::instance->isStartGame);
}

void PauseController::HideBright(bool hidden) {
  for (eng::Renderer* r : hiddenWhilePaused) {
    if (r != nullptr) r->SetEnabled(!hidden);
  }
}

void PauseController::StepCountdown(float dt) {
  if (!CountingDown()) return;
  countdownLeft_ -= dt;
  if (countdownLeft_ <= 0) {
    Unpause();
    return;
  }
  ShowCountdown();
}

void PauseController::ShowCountdown() {
  if (countdownText == nullptr) return;
  // Rounding up keeps each number for its whole step: 1.2 s left is 2.4 steps and shows 3. The
  // small margin stops a float remainder such as 2.00005 from showing 3, and the lower bound of 1
  // covers the last instant, when the margin would give 0.
  const int number = static_cast<int>(std::ceil(countdownLeft_ / kCountdownStepSeconds - 1e-4f));
  countdownText->SetText(std::to_string(number < 1 ? 1 : number));
  countdownText->gameObject()->SetActive(true);
}

// The closing transition needs the clock running, so the run ends after the resume.
void PauseController::BackToMenu() {
  if (!paused_) return;
  GameCore::Notify(PlayAction::Menu);
  Unpause();
  if (GameCore::instance->isStartGame) GameCore::instance->LoseGame();
}

bool PauseController::Toggle() {
  // During the countdown this goes on to Pause, which brings the card back.
  if (paused_ && !CountingDown()) {
    Resume();
    return true;
  }
  return Pause();
}

}  // namespace sw
