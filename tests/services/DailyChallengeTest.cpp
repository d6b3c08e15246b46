// The menu's daily challenge entry: on show, and on the screen, only while the service can
// rank a run of today's challenge; a press chooses it and starts the run as the start button does.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "scene/MainScene.h"
#include "scene/TapTargets.h"
#include "support/SceneFixture.h"

namespace {

class DailyChallengeTest : public test::SceneFixture {
 protected:
  void BuildAtRest(bool ready) {
    games.online.status = eng::OnlineBoards::Status::Online;
    games.online.dailyReady = ready;
    Build();
    ASSERT_TRUE(StepUntil([this] { return MenuAtRest(); }));
  }
  int Chosen() const {
    int n = 0;
    for (const auto& c : games.calls) n += c.name == "ChooseDailyRun";
    return n;
  }
};

TEST_F(DailyChallengeTest, APressChoosesTodaysFieldAndStartsTheRun) {
  BuildAtRest(true);
  ASSERT_NE(Find(sw::tap::kDailyButton), nullptr);
  ASSERT_NE(Find(sw::tap::kStartButton), nullptr);
  ASSERT_TRUE(sw::TapTargetOnTop(*scene, sw::tap::kDailyButton)) << "on the screen, uncovered";
  Tap(sw::tap::kDailyButton);
  EXPECT_EQ(Chosen(), 1);
  EXPECT_TRUE(StepUntil([this] { return InRun(); }));
}

TEST_F(DailyChallengeTest, HiddenWithNoChallengeToPlay) {
  BuildAtRest(false);
  EXPECT_EQ(Find(sw::tap::kDailyButton), nullptr);
  // A ticket that arrives later brings it back.
  games.online.dailyReady = true;
  Step(0.1);
  EXPECT_TRUE(sw::TapTargetOnTop(*scene, sw::tap::kDailyButton));
}

}  // namespace
