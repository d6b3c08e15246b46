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
    Run(0.75);
    EXPECT_TRUE(core.isStartGame);
    float score = 0;
    const double giveUp = scene->Time() + kLongestRun;
    while (core.isStartGame && scene->Time() < giveUp) {
      score = core.Score();
      Frame();
    }
    EXPECT_FALSE(core.isStartGame) << "the run never ended";
    EXPECT_EQ(core.lives, 3);
    Run(1.05);  // the closing transition: the menu takes touches again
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
  Run(0.5);
  ASSERT_NE(sw::GameCore::instance, nullptr);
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
