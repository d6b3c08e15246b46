/*
 * Checks the start menu's round button layout and the timing of its opening and closing
 * transitions. CircleLayout hand-builds a few objects and reads where the component puts them.
 * Transitions presses buttons in the real scene and samples it just before and just after each
 * change, while TransitionFrames counts the same changes in frames at several rates. Both reach
 * the game through static instances, so Build() has to run before anything is read.
 */
#include "ui/MainScreenSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "engine/Image.h"
#include "field/MoveLineController.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

using sw::MainScreenSettings;
using sw::UIController;

// A bare menu: the controller's object, a mask under it, four buttons a side.
class CircleLayout : public ::testing::Test {
 protected:
  eng::Scene scene{eng::Platform{}, 540, 1080};
  std::vector<eng::GameObject*> left, right;
  eng::GameObject* start = nullptr;
  eng::GameObject* mask = nullptr;
  MainScreenSettings* menu = nullptr;

  // References are all assigned before scene.Begin(), and the tests read positions without
  // stepping a frame, so the layout has to be complete when Begin() returns. The mask sits half a
  // unit below its parent, so a circle centred on the parent would miss the expected heights.
  void SetUp() override {
    eng::GameObject* root = scene.CreateObject("menu");
    root->SetPosition({0, 5, 0});
    mask = scene.CreateObject("mask", root);
    mask->SetPosition({0, 4.5f, 0});
    for (int i = 0; i < 4; ++i) {
      left.push_back(scene.CreateObject("l", root));
      right.push_back(scene.CreateObject("r", root));
    }
    start = scene.CreateObject("start");
    start->SetPosition({0.3f, 0, 2});
    menu = root->AddComponent<MainScreenSettings>();
    menu->SetCircleMaskTransform(mask);
    menu->leftButtons = left;
    menu->rightButtons = right;
    menu->startButton = start;
    scene.Begin();
  }
};

// Each right angle is 180 degrees minus its left partner, hence the mirrored x checked last in the
// loop. For i = 0, 165 degrees gives x = 2 * cos = -1.932 and y = 4.5 + 0.518 = 5.018; 15 degrees
// gives x = 1.932 at the same height.
TEST_F(CircleLayout, ButtonsSitOnACircleOfRadiusTwoAroundTheMask) {
  const int leftDeg[] = {165, 195, 225, 255};
  const int rightDeg[] = {15, -15, -45, -75};
  const float cy = 4.5f;
  for (int i = 0; i < 4; ++i) {
    const float l = static_cast<float>(leftDeg[i]) * eng::kDeg2Rad;
    const float r = static_cast<float>(rightDeg[i]) * eng::kDeg2Rad;
    EXPECT_NEAR(left[i]->Position().x, 2 * std::cos(l), 1e-5f) << leftDeg[i];
    EXPECT_NEAR(left[i]->Position().y, cy + 2 * std::sin(l), 1e-5f) << leftDeg[i];
    EXPECT_NEAR(right[i]->Position().x, 2 * std::cos(r), 1e-5f) << rightDeg[i];
    EXPECT_NEAR(right[i]->Position().y, cy + 2 * std::sin(r), 1e-5f) << rightDeg[i];
    EXPECT_NEAR(left[i]->Position().x, -right[i]->Position().x, 1e-5f);
  }
  EXPECT_NEAR(start->Position().x, 0, 1e-6f);
  EXPECT_NEAR(start->Position().y, cy - 1.8f, 1e-5f);
  EXPECT_EQ(start->Position().z, 2);
}

// Scaling the parent by 10 in y would drag the mask along: its offset of -0.5 would become -5 and
// its height 5 - 5 = 0. The mask has to stay at 4.5 in spite of that.
TEST_F(CircleLayout, ControllerObjectSpansTheScreenAndTheMaskKeepsItsHeight) {
  EXPECT_FLOAT_EQ(menu->displayWidth, 5.6f);
  EXPECT_FLOAT_EQ(menu->displayHeight, -21.2f);
  EXPECT_FLOAT_EQ(menu->gameObject()->LocalScale().x, 5.65f);
  EXPECT_FLOAT_EQ(menu->gameObject()->LocalScale().y, 10);
  EXPECT_NEAR(mask->Position().y, 4.5f, 1e-5f);
  EXPECT_FLOAT_EQ(menu->startCirclePosY, 4.5f);
}

class Transitions : public test::MenuScene {
 protected:
  void SetUp() override { Build(); }
  float MaskScale() const { return MainScreenSettings::instance->CircleMaskTransform()->LocalScale().x; }
  bool ImageCatches(const char* name) const { return Find(name)->GetComponent<eng::Image>()->raycastTarget; }
  // True only when every button image catches touches, so a false result shows that at least one
  // is off, not that all are.
  bool MenuCatches() const {
    for (const eng::Image* image : UIController::instance->allButton) {
      if (!image->raycastTarget) return false;
    }
    return true;
  }
  bool ConveyorMoving() const { return sw::MoveLineController::instance && sw::MoveLineController::instance->isStart; }
  bool Running() const { return sw::GameCore::instance && sw::GameCore::instance->isStartGame; }
};

// The marks straddle the changes at 0.2 s and 0.7 s. Run() stops on whole steps of 1/120 s, so
// they land on steps 12, 23, 25, 83 and 85, one step either side of 24 and 84. Moving a mark
// closer could put it on the change itself.
TEST_F(Transitions, OpeningFollowsItsTimeline) {
  const MainScreenSettings& m = *MainScreenSettings::instance;
  Tap("startButton");
  struct Mark {
    double at;
    bool maskClosing, conveyor, running;
  };
  const Mark marks[] = {{0.1, true, false, false}, {0.19, true, false, false}, {0.21, false, true, false},
                        {0.69, false, true, false}, {0.71, false, true, true}};
  double now = 0;
  for (const Mark& mark : marks) {
    Run(mark.at - now);
    now = mark.at;
    SCOPED_TRACE(mark.at);
    EXPECT_FALSE(ImageCatches("backgroundGO"));
    EXPECT_FALSE(ImageCatches("startButton"));
    EXPECT_FALSE(MenuCatches());
    if (mark.maskClosing) { EXPECT_LT(MaskScale(), 1); }
    if (!mark.maskClosing) { EXPECT_LT(MaskScale(), 4 + 1e-6f); }
    if (sw::MoveLineController::instance) { EXPECT_EQ(ConveyorMoving(), mark.conveyor); }
    if (sw::GameCore::instance) { EXPECT_EQ(Running(), mark.running); }
  }
  EXPECT_FLOAT_EQ(MaskScale(), 4);
  Run(1.01 - now);
  EXPECT_FLOAT_EQ(m.leftElements->Position().x, -2.8f);
  EXPECT_FLOAT_EQ(m.rightElements->Position().x, 2.8f);
  EXPECT_FLOAT_EQ(m.startButton->Position().y, -5.6f);
  EXPECT_FLOAT_EQ(m.upElements->Position().y, 10.6f);
}

// After CloseBackground() the field is reset at 0.8 s and the menu returns at 1.0 s. The runs
// below end on steps 95, 97, 117 and 121, either side of steps 96 and 120. Positions are compared
// exactly, so a reset that lands only near the old place fails.
TEST_F(Transitions, ClosingResetsBehindTheClosedMaskAndRestoresTheMenu) {
  const MainScreenSettings& m = *MainScreenSettings::instance;
  const eng::Vec3 before[] = {m.leftElements->Position(), m.rightElements->Position(), m.startButton->Position(),
                              m.upElements->Position()};
  Tap("startButton");
  Run(1.5);
  UIController::instance->CloseBackground();
  EXPECT_TRUE(ImageCatches("backgroundGO"));
  EXPECT_TRUE(ImageCatches("startButton"));
  Run(0.79);
  EXPECT_GT(MaskScale(), 0);
  if (sw::MoveLineController::instance) { EXPECT_TRUE(ConveyorMoving()); }
  Run(0.02);
  EXPECT_LT(MaskScale(), 0.2f);
  if (sw::MoveLineController::instance) { EXPECT_FALSE(ConveyorMoving()); }
  Run(0.17);
  EXPECT_FALSE(MenuCatches());
  Run(0.03);
  EXPECT_TRUE(MenuCatches());
  EXPECT_FLOAT_EQ(MaskScale(), 1);
  const eng::Vec3 after[] = {m.leftElements->Position(), m.rightElements->Position(), m.startButton->Position(),
                             m.upElements->Position()};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(Transitions, MenuButtonsTakeNoTouchFromThePressUntilASecondAfterTheRunEnds) {
  Tap("startButton");
  const double pokes[] = {0.05, 0.3, 0.8, 2.0};
  double now = 0;
  for (double at : pokes) {
    Run(at - now);
    now = at;
    Tap("achievementsButton");
  }
  UIController::instance->CloseBackground();
  for (double at : {0.1, 0.5, 0.95}) {
    // The closing began at 2.0 on this test's clock, so now - 2.0 is the time already spent
    // closing and Run() gets just the remainder, for example 0.5 - 0.1 = 0.4.
    Run(at - (now - 2.0));
    now = 2.0 + at;
    Tap("achievementsButton");
  }
  EXPECT_TRUE(games.calls.empty());
  Run(3.05 - now);
  Tap("achievementsButton");
  // A single entry also shows that the earlier presses were dropped, not queued for later.
  EXPECT_EQ(games.calls, std::vector<std::string>{"achievements UI"});
}

// The start button catches touches again the moment a run ends; a press before the closing has
// finished would otherwise start a run over a halted conveyor under a reopened mask.
TEST_F(Transitions, AStartPressWhileTheMenuComesBackIsIgnored) {
  Tap("startButton");
  Run(1.5);
  sw::GameCore::instance->LoseGame();
  double now = 0;
  for (double at : {0.05, 0.5, 0.85, 0.97}) {
    Run(at - now);
    now = at;
    Tap("startButton");
    SCOPED_TRACE(at);
    EXPECT_TRUE(ImageCatches("startButton"));
  }
  // Both checks are needed to catch an accepted press. One taken at 0.5 would have the run going
  // by 1.2 s; one taken at 0.97 would start it only at 1.67 s, but would have the conveyor moving
  // by 1.17 s.
  Run(1.5 - now);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(ConveyorMoving());
  EXPECT_TRUE(MenuCatches());
  EXPECT_FLOAT_EQ(MaskScale(), 1);
  Tap("startButton");
  Run(1.0);
  EXPECT_TRUE(Running());
  EXPECT_TRUE(ConveyorMoving());
  EXPECT_FALSE(MenuCatches());
  EXPECT_FLOAT_EQ(MaskScale(), 4);
}

// Both transitions to the frame: the opening from a press between frames, the closing from a
// run lost inside a frame's update step (a star's hit or a sinking block), at three rates.
class TransitionFrames : public test::SceneFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Loses the run once, from inside a frame's update; disarming through the exchange keeps later
  // frames from calling LoseGame() again.
  struct LoseInUpdate : eng::Component {
    bool armed = true;
    void Update(float) override {
      if (std::exchange(armed, false)) sw::GameCore::instance->LoseGame();
    }
  };
  // Frames needed to cover a time: 0.2 s at 144 fps is 28.8, so 29. The slack of a thousandth of a
  // frame keeps a product that rounding leaves just above a whole number from costing an extra
  // frame.
  static uint64_t Frames(double seconds, int fps) { return static_cast<uint64_t>(std::ceil(seconds * fps - 1e-3)); }
  float Dt() const { return 1.0f / static_cast<float>(GetParam()); }
  bool Moving() const { return sw::MoveLineController::instance->isStart; }
  bool Running() const { return sw::GameCore::instance->isStartGame; }
  bool MenuCatches() const {
    for (const eng::Image* image : UIController::instance->allButton) {
      if (!image->raycastTarget) return false;
    }
    return true;
  }
  // Steps frame by frame and returns, for each check, the frames from `from` until it first held.
  std::vector<uint64_t> FramesUntil(uint64_t from, std::vector<std::function<bool()>> checks) {
    // Zero means the check has not held yet, and it stays zero if the check never holds. The loop
    // always runs four seconds of frames, so the opening is over before the closing is started.
    std::vector<uint64_t> at(checks.size(), 0);
    for (int i = 0; i < 4 * GetParam(); ++i) {
      Frame(Dt());
      for (std::size_t k = 0; k < checks.size(); ++k) {
        if (at[k] == 0 && checks[k]()) at[k] = scene->Frame() - from;
      }
    }
    return at;
  }
};

TEST_P(TransitionFrames, OpeningAndClosingLandOnTheirFrames) {
  const int fps = GetParam();
  prefs.SetString("Tutorial", "Success");
  Build();
  const MainScreenSettings& m = *MainScreenSettings::instance;
  const float leftHome = m.leftElements->Position().x;
  Step(0.25, fps);
  Tap("startButton");
  const uint64_t press = scene->Frame();
  const uint64_t conveyor = Frames(0.2, fps);
  const std::vector<uint64_t> opening = FramesUntil(
      press, {[&] { return Moving(); }, [&] { return Running(); }, [&] { return m.leftElements->Position().x == -2.8f; }});
  EXPECT_EQ(opening, (std::vector<uint64_t>{conveyor, conveyor + Frames(0.5, fps), Frames(1.0, fps)}));

  Find("UI")->AddComponent<LoseInUpdate>();
  Frame(Dt());
  const uint64_t lost = scene->Frame();
  ASSERT_FALSE(Running());
  const uint64_t reset = Frames(0.8, fps);
  const std::vector<uint64_t> closing = FramesUntil(lost, {[&] { return !Moving(); }, [&] { return MenuCatches(); },
                                                           [&] { return m.leftElements->Position().x == leftHome; }});
  // At 144 fps the reset falls on frame 116 and the menu catches touches on 116 + 29 = 145, one
  // frame after the panels are home at 144. Rounding the whole second at once would give 144 for
  // both.
  EXPECT_EQ(closing, (std::vector<uint64_t>{reset, reset + Frames(0.2, fps), Frames(1.0, fps)}));
}

INSTANTIATE_TEST_SUITE_P(Rates, TransitionFrames, ::testing::Values(60, 120, 144));

}  // namespace
