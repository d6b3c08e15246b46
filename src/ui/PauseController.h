#pragma once
// Pause during a run: stops the game's clock (routines, value animations, the conveyor, the
// stars, every frame step) and shows an overlay with Resume and Menu. Menu ends the run as a
// lost run ends, and the menu comes back.
#include "engine/SceneSingleton.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace sw {

class PauseController : public eng::SceneSingleton<PauseController> {
 public:
  eng::GameObject* overlay = nullptr;
  eng::Button* resumeButton = nullptr;
  eng::Button* menuButton = nullptr;

  void Awake() override;
  void Start() override;

  // Only during a run; true when it paused now.
  bool Pause();
  void Resume();
  // Resumes, then ends the run as a loss would.
  void BackToMenu();
  bool IsPaused() const { return paused_; }
  // Pauses a run, or resumes a paused one; false (and nothing done) outside a run.
  bool Toggle();

 private:
  void Unpause();
  bool paused_ = false;
};

}  // namespace sw
