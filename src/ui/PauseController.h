#pragma once
// Pause during a run: stops the game's clock (routines, value animations, the conveyor, the
// stars, every frame step) and shows an overlay with Resume and Menu. Resume counts 3-2-1 with
// the clock still stopped, so the player has the field in view again before anything falls.
// Menu ends the run as a lost run ends, and the menu comes back. The pause button in the run's
// top strip takes a finger only while a run is on and nothing covers it.
#include <vector>

#include "engine/SceneSingleton.h"

namespace eng {
class Button;
class GameObject;
class Renderer;
class Text;
}  // namespace eng

namespace sw {

class PauseController : public eng::SceneSingleton<PauseController> {
 public:
  static constexpr int kCountdownFrom = 3;
  static constexpr float kCountdownStepSeconds = 0.5f;

  eng::GameObject* overlay = nullptr;
  eng::Button* resumeButton = nullptr;
  eng::Button* menuButton = nullptr;
  eng::Button* pauseButton = nullptr;
  eng::Text* countdownText = nullptr;
  // Drawn bright over the field (the shield bubble): hidden while the game is paused, or they
  // would glow through the dim and the card.
  std::vector<eng::Renderer*> hiddenWhilePaused;
  // False in a recorded run's playback: the pause button stays hidden (a press there would end
  // the playback, not pause it); the recorded pauses still pause.
  bool offersPause = true;

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  // Only during a run; true when it paused now. During a resume countdown it shows the card
  // again.
  bool Pause();
  // Starts the countdown; the game's clock runs again when it ends.
  void Resume();
  // Resumes, then ends the run as a loss would.
  void BackToMenu();
  // The game's clock is stopped: the card is shown or the countdown runs.
  bool IsPaused() const { return paused_; }
  bool CountingDown() const { return countdownLeft_ > 0; }
  float CountdownLeft() const { return countdownLeft_; }
  // Pauses a run, or resumes a paused one; false (and nothing done) outside a run.
  bool Toggle();

 private:
  void StepCountdown(float dt);
  void ShowCountdown();
  void SetPauseButtonLive(bool live);
  void HideBright(bool hidden);
  // The clock runs again at once: the countdown's end, and the menu button.
  void Unpause();

  bool paused_ = false;
  float countdownLeft_ = 0;
};

}  // namespace sw
