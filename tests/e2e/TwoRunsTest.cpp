// Two runs through the real scene with no throwing: each run ends when coloured blocks have
// sunk past the spikes line three times after the shields, and the stored record keeps the
// better of the two scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Image.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

class TwoRuns : public test::MenuScene {
 protected:
  static constexpr double kLongestRun = 600;

  // Presses start and plays until the run has ended; returns the run's score.
  float PlayOneRun() {
    sw::GameCore& core = *sw::GameCore::instance;
    Tap("startButton");
    EXPECT_TRUE(RunUntil([this] { return InRun(); })) << "the run never started";
    float score = 0;
    const double giveUp = scene->Time() + kLongestRun;
    while (core.isStartGame && scene->Time() < giveUp) {
      score = core.Score();
      Frame();
    }
    EXPECT_FALSE(core.isStartGame) << "the run never ended";
    EXPECT_EQ(core.lives, 3);
    // The closing transition: the menu takes touches again once it is at rest.
    EXPECT_TRUE(RunUntil([this] { return MenuAtRest(); })) << "the menu never came to rest";
    return score;
  }
  bool MenuTakesTouches() const {
    for (const eng::Image* image : sw::UIController::instance->allButton) {
      if (!image->raycastTarget) return false;
    }
    return true;
  }
};

TEST_F(TwoRuns, StoredRecordKeepsTheBetterScore) {
  Build();
  ASSERT_NE(sw::GameCore::instance, nullptr);
  ASSERT_TRUE(RunUntil([this] { return MenuAtRest(); }));
  const float first = PlayOneRun();
  EXPECT_TRUE(MenuTakesTouches());
  const float second = PlayOneRun();
  EXPECT_TRUE(MenuTakesTouches());
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  const auto stored = sw::Save::FromJson(prefs.GetString("SV"));
  ASSERT_TRUE(stored.has_value());
  // The last frame's score can trail the final one by a frame's accrual.
  EXPECT_NEAR(stored->bestScore, std::max(first, second), 0.2f);
  EXPECT_EQ(sw::GameCore::instance->Score(), 0);
}

}  // namespace
