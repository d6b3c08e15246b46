/*
 * Plays the same 40-second run at 60, 120 and 144 frames per second and checks that its speed
 * steps, slot count step and score agree with figures fixed by time alone. RunFor() drives the
 * scene frame by frame and notes when the two controllers' values change; the test compares the
 * speed steps with multiples of 12 s, allowing one frame of delay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameCore.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "support/GameScene.h"

namespace {

struct Timeline {
  std::vector<double> speedSteps;  // seconds into the run
  std::vector<double> countSteps;
  float score = 0;
};

// A run without throws or a moving field, so only time drives it.
Timeline RunFor(int fps, double seconds) {
  test::GameScene game;
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  sw::GameCore::instance->StartGame();
  const double start = game.scene->Time();
  const float dt = 1.0f / static_cast<float>(fps);
  Timeline t;
  float speed = sw::MoveLineController::instance->moveSpeed;
  int count = sw::SpawnBlockController::instance->countBlock;
  while (game.scene->Time() - start < seconds) {
    game.Frame(dt);
    const double now = game.scene->Time() - start;
    if (sw::MoveLineController::instance->moveSpeed != speed) t.speedSteps.push_back(now);
    if (sw::SpawnBlockController::instance->countBlock != count) t.countSteps.push_back(now);
    speed = sw::MoveLineController::instance->moveSpeed;
    count = sw::SpawnBlockController::instance->countBlock;
  }
  t.score = sw::GameCore::instance->score;
  return t;
}

TEST(FrameRateTest, TheRunDoesNotDependOnTheFrameRate) {
  constexpr double kSeconds = 40;
  // 3 x 12 s at 3, 3.25 and 3.5, then 4 s at 3.75, at 2.5 points per unit of speed.
  constexpr float kScore = 2.5f * (12 * 3.0f + 12 * 3.25f + 12 * 3.5f + 4 * 3.75f);
  for (int fps : {60, 120, 144}) {
    const double frame = 1.0 / fps;
    const Timeline t = RunFor(fps, kSeconds);
    ASSERT_EQ(t.speedSteps.size(), 3u) << fps;
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(t.speedSteps[k], 12.0 * (k + 1) - 1e-6) << fps;
      EXPECT_LE(t.speedSteps[k], 12.0 * (k + 1) + frame + 1e-6) << fps;
    }
    ASSERT_EQ(t.countSteps.size(), 1u) << fps;
    // The slot count changes in the same frame as the third speed step, near 36 s.
    EXPECT_NEAR(t.countSteps[0], t.speedSteps[2], 1e-9) << fps;
    // The expected score is 2.5 * 132 = 330. The loop can overrun by part of a frame, worth 9.375
    // points per second, so at most about 0.16 at 60 fps.
    EXPECT_NEAR(t.score, kScore, 3.75f * 2.5f * frame) << fps;
  }
}

}  // namespace
