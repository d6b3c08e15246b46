// Pause stops the game's clock (routines, value animations, the conveyor, the stars, the score)
// and resumes where it stopped; the overlay takes every touch; Menu ends the run as a loss does.
#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "field/MoveLineController.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/PauseController.h"
#include "engine/AudioSource.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "fx/AudioController.h"

namespace {

class Pause : public test::SceneFixture {
 protected:
  void SetUp() override {
    prefs.SetString("Tutorial", "Success");
    Build();
    Tap("startButton");
    Step(1.0);  // the run began at 0.7 s
    ASSERT_TRUE(sw::GameCore::instance->isStartGame);
  }
  // What the game's clock moves.
  struct Snapshot {
    double gameTime;
    float score, segmentY, starX;
    bool shield;
  };
  Snapshot Take() const {
    float starX = 0;
    for (const sw::ThrowObject* star : sw::ThrowObjectController::instance->throwOBJ) {
      if (star->gameObject()->ActiveSelf()) starX = star->gameObject()->Position().x;
    }
    return {scene->GameTime(), sw::GameCore::instance->score,
            sw::MoveLineController::instance->moveLineTransform[0][0]->Position().y, starX,
            sw::GameCore::instance->isImmun};
  }
  int Flying() const {
    int n = 0;
    for (const sw::ThrowObject* star : sw::ThrowObjectController::instance->throwOBJ) {
      n += star->gameObject()->ActiveSelf() ? 1 : 0;
    }
    return n;
  }
};

TEST_F(Pause, FreezesTheGameClockAndResumesWhereItStopped) {
  Tap("left");
  Step(0.05);
  ASSERT_EQ(Flying(), 1);
  ASSERT_TRUE(sw::TogglePause(*scene));
  EXPECT_TRUE(sw::DescribeState(*scene)["paused"].get<bool>());
  const Snapshot before = Take();
  Step(20);  // far past the start shield's 8 s and the first speed step at 12 s
  const Snapshot during = Take();
  EXPECT_EQ(during.gameTime, before.gameTime);
  EXPECT_EQ(during.score, before.score);
  EXPECT_EQ(during.segmentY, before.segmentY);
  EXPECT_EQ(during.starX, before.starX);
  EXPECT_TRUE(during.shield);
  EXPECT_EQ(sw::MoveLineController::instance->moveSpeed, 3.0f);
  // The overlay takes every press off its buttons: no throw in either half, no start.
  for (eng::Vec2 at : {eng::Vec2{-2, 1.5f}, eng::Vec2{2, 1.5f}, eng::Vec2{-2, 7}, eng::Vec2{2, 7}}) scene->TapWorld(at);
  Tap("startButton");
  EXPECT_EQ(Flying(), 1);
  EXPECT_TRUE(sw::PauseController::instance->IsPaused());

  // Resume counts 3-2-1 with the clock still stopped, then the run goes on where it stopped.
  Tap("resumeButton");
  const struct {
    double at;
    const char* shown;
  } counts[] = {{0.1, "3"}, {0.6, "2"}, {1.1, "1"}, {1.45, "1"}};
  double now = 0;
  for (const auto& c : counts) {
    Step(c.at - now);
    now = c.at;
    EXPECT_TRUE(sw::DescribeState(*scene)["paused"].get<bool>()) << c.at;
    EXPECT_EQ(sw::PauseController::instance->countdownText->text, c.shown) << c.at;
    EXPECT_EQ(Take().starX, before.starX) << c.at;
  }
  Step(0.1);
  EXPECT_FALSE(sw::DescribeState(*scene)["paused"].get<bool>());
  Step(0.05);
  EXPECT_NE(Take().starX, before.starX);
  EXPECT_GT(Take().score, before.score);
  // The 8 s start shield runs out 8 s of game time after the run began, paused time not counted.
  const double shieldEnds = before.gameTime - 1.05 + 0.7 + 8.0;
  Step(shieldEnds - scene->GameTime() - 0.02);
  EXPECT_TRUE(sw::GameCore::instance->isImmun);
  Step(0.04);
  EXPECT_FALSE(sw::GameCore::instance->isImmun);
}

TEST_F(Pause, MenuEndsTheRunAsALossAndTheMenuComesBack) {
  ASSERT_TRUE(sw::TogglePause(*scene));
  Tap("menuButton");
  EXPECT_FALSE(sw::GameCore::instance->isStartGame);
  EXPECT_FALSE(sw::PauseController::instance->IsPaused());
  EXPECT_EQ(sw::GameCore::instance->lives, 3);
  Step(1.1);
  EXPECT_EQ(Find("circleMask")->LocalScale().x, 1.0f);
  EXPECT_FALSE(sw::MoveLineController::instance->isStart);
  // Outside a run there is nothing to pause: the caller (Esc) quits instead.
  EXPECT_FALSE(sw::TogglePause(*scene));
  EXPECT_FALSE(sw::PauseRun(*scene));
}

TEST_F(Pause, ToggleResumesAndFocusLossOnlyPauses) {
  EXPECT_TRUE(sw::PauseRun(*scene));
  EXPECT_FALSE(sw::PauseRun(*scene));  // already paused: a second loss of focus changes nothing
  EXPECT_TRUE(sw::PauseController::instance->IsPaused());
  EXPECT_TRUE(sw::TogglePause(*scene));
  EXPECT_TRUE(sw::PauseController::instance->CountingDown());
  // Focus lost during the 3-2-1 stops it and shows the card again.
  EXPECT_TRUE(sw::PauseRun(*scene));
  EXPECT_FALSE(sw::PauseController::instance->CountingDown());
  EXPECT_TRUE(Find("pauseOverlay")->ActiveSelf());
  EXPECT_TRUE(sw::TogglePause(*scene));
  Step(2.0);
  EXPECT_FALSE(sw::PauseController::instance->IsPaused());
  EXPECT_FALSE(scene->Paused());
}

// The pause button in the run's top strip: reachable by a finger only during a run, above the
// throw halves (a press on it throws nothing), and the card hides the shield bubble and silences
// the ambient loop until the run goes on.
TEST_F(Pause, ThePauseButtonPausesByTouchWithoutThrowing) {
  auto reachable = [&] {
    const nlohmann::json state = sw::DescribeState(*scene);
    for (const auto& b : state["buttons"])
      if (b["name"] == "pauseButton") return b["reachable"].get<bool>();
    return false;
  };
  EXPECT_TRUE(reachable());
  Tap("pauseButton");
  EXPECT_TRUE(sw::PauseController::instance->IsPaused());
  EXPECT_EQ(Flying(), 0);
  EXPECT_FALSE(reachable()) << "the card covers it";
  EXPECT_FALSE(Find("Shield")->GetComponent<eng::Renderer>()->Enabled());
  EXPECT_TRUE(sw::AudioController::instance->allAudio[2]->Held());
  Tap("resumeButton");
  Step(2.0);
  EXPECT_FALSE(sw::PauseController::instance->IsPaused());
  EXPECT_TRUE(Find("Shield")->GetComponent<eng::Renderer>()->Enabled());
  EXPECT_FALSE(sw::AudioController::instance->allAudio[2]->Held());
  EXPECT_TRUE(reachable());
  sw::GameCore::instance->LoseGame();
  Step(0.1);
  EXPECT_FALSE(reachable()) << "no run: nothing to pause";
}

}  // namespace
