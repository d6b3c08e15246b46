#pragma once
// The game's real scene (support/GameScene.h) as the menu tests drive it: built at 540 x 1080,
// stepped at a fixed 1/120 s until the game clock has moved by the asked time, with a sign-in
// that fails at once, inside the attempt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/SceneFixture.h"

namespace test {

class MenuScene : public SceneFixture {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;

  MenuScene() {
    GameScene::games.signInResult = false;
    GameScene::games.signInAtOnce = true;
  }

  // The menu tests read the games service as its player-facing calls, in short form.
  struct GamesCalls {
    const std::vector<std::string>& calls;
  };
  const GamesCalls games{GameScene::games.lines};

  void Frame() { GameScene::Frame(kStep); }
  // Runs frames until the game clock has advanced by `seconds` (to within a step).
  void Run(double seconds) {
    const double until = scene->Time() + seconds - kStep * 0.5;
    while (scene->Time() < until) Frame();
  }
  template <typename Done>
  bool RunUntil(Done done, double limitSeconds = 5.0) {
    return StepUntil(done, limitSeconds);
  }
};

}  // namespace test
