/*
 * Checks the conveyor that carries two field segments downwards: where the columns stand for a
 * given screen, which objects form the grid, how a segment that has sunk far enough is lifted
 * above the other, and how speed and rewinding work. Most of it runs on the conveyor alone, so
 * segments can be placed by hand and ticked without any blocks. The last test builds the whole
 * game scene to see that a lifted segment also gets new blocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/MoveLineController.h"
#include "scene/SceneBuilders.h"
#include "support/GameScene.h"

namespace {

using sw::MoveLineController;

// The conveyor as the scene builds it, without the field: no spawner, so no refills.
class ConveyorTest : public ::testing::Test {
 protected:
  std::unique_ptr<eng::Scene> scene;
  MoveLineController* conveyor = nullptr;

  void Build(int width = 540, int height = 1080) {
    // The old scene goes first, so that two scenes never exist side by side while sharing the
    // static instance read below.
    scene.reset();
    scene = std::make_unique<eng::Scene>(eng::Platform{}, width, height);
    sw::BuildConveyor(*scene, sw::SceneOptions{});
    scene->Begin();
    conveyor = MoveLineController::instance;
    ASSERT_NE(conveyor, nullptr);
  }
  void TearDown() override { scene.reset(); }
  eng::GameObject* Line(int i) const { return conveyor->moveLine[i]; }
  void Place(float y0, float y1) {
    Line(0)->SetPosition({0, y0, 0});
    Line(1)->SetPosition({0, y1, 0});
  }
};

TEST_F(ConveyorTest, TallScreensPutTheColumnsJustInsideTheEdges) {
  struct Case {
    int w, h;
    float columnX;
  };
  // From twice as high as wide onwards, the column stands at 5.6 * width / height - 0.2: 2.6 at
  // exactly 1:2 and 1.55 for 500 x 1600. Wider screens get a fixed 2.3, and 1080 x 2159 falls just
  // on that side.
  const Case cases[] = {{1080, 2160, 2.6f}, {540, 1080, 2.6f}, {1080, 1920, 2.3f}, {1080, 2159, 2.3f},
                        {1080, 1080, 2.3f}, {500, 1600, 5.6f * 500 / 1600 - 0.2f}};
  for (const Case& c : cases) {
    Build(c.w, c.h);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(conveyor->moveLineTransform[i][0]->Position().x, -c.columnX, 1e-5f) << c.w << "x" << c.h;
      EXPECT_NEAR(conveyor->moveLineTransform[i][1]->Position().x, c.columnX, 1e-5f) << c.w << "x" << c.h;
    }
  }
}

TEST_F(ConveyorTest, GridTakesTheFirstActiveDescendantsDepthFirst) {
  scene = std::make_unique<eng::Scene>(eng::Platform{}, 540, 960);
  eng::GameObject* a = scene->CreateObject("a");
  eng::GameObject* hidden = scene->CreateObject("hidden", a);
  scene->CreateObject("under hidden", hidden);
  // Hiding this object also takes out the child below it, so neither may land in the grid.
  hidden->SetActive(false);
  eng::GameObject* a1 = scene->CreateObject("a1", a);
  eng::GameObject* a2 = scene->CreateObject("a2", a);
  eng::GameObject* b = scene->CreateObject("b");
  eng::GameObject* b1 = scene->CreateObject("b1", b);
  eng::GameObject* b11 = scene->CreateObject("b11", b1);
  scene->CreateObject("b2", b);
  auto* c = scene->CreateObject("conveyor")->AddComponent<MoveLineController>();
  c->moveLine[0] = a;
  c->moveLine[1] = b;
  // The segments are assigned before this call because the grid is expected to be filled once the
  // scene has begun. Under "b" the walk goes down before it goes sideways, so b1 and b11 take the
  // two places and b2 is left out.
  scene->Begin();
  EXPECT_EQ(c->moveLineTransform[0][0], a1);
  EXPECT_EQ(c->moveLineTransform[0][1], a2);
  EXPECT_EQ(c->moveLineTransform[1][0], b1);
  EXPECT_EQ(c->moveLineTransform[1][1], b11);
}

TEST_F(ConveyorTest, SegmentsStartFifteenAndFiveHigh) {
  Build();
  EXPECT_EQ(Line(0)->Position(), eng::Vec3(0, 15, 0));
  EXPECT_EQ(Line(1)->Position(), eng::Vec3(0, 5, 0));
  EXPECT_EQ(conveyor->moveLineTransform[0][0]->Name(), "LeftColumn");
  EXPECT_EQ(conveyor->moveLineTransform[1][1]->Name(), "RightColumn");
}

TEST_F(ConveyorTest, StoppedConveyorStaysPut) {
  Build();
  Place(6, -4.5f);
  scene->Tick(1.0f);
  EXPECT_EQ(Line(0)->Position().y, 6.0f);
  EXPECT_EQ(Line(1)->Position().y, -4.5f);
}

TEST_F(ConveyorTest, SegmentAtMinusFiveIsLiftedTenAboveTheOther) {
  struct Case {
    float startY;  // of line 1; line 0 stands 10 above
    bool recycled;
  };
  const Case cases[] = {{-4.0f, true}, {-3.99f, false}, {-4.5f, true}};
  for (const Case& c : cases) {
    Build();
    conveyor->StartMove();
    conveyor->moveSpeed = 2;
    Place(c.startY + 10, c.startY);
    // Pushes the segment off its axis, so that the lift is seen to reset x and z to 0 as well.
    Line(1)->SetPosition({0.5f, c.startY, 0.25f});
    scene->Tick(0.5f);  // moves exactly 1
    const float y0 = c.startY + 9;
    EXPECT_EQ(Line(0)->Position().y, y0) << c.startY;
    if (c.recycled) {
      EXPECT_EQ(Line(1)->Position(), eng::Vec3(0, y0 + 10, 0)) << c.startY;
    } else {
      EXPECT_EQ(Line(1)->Position().y, c.startY - 1) << c.startY;
    }
  }
}

TEST_F(ConveyorTest, StopMoveRewindsFromAnywhere) {
  Build();
  conveyor->StartMove();
  // At speed 3 this covers about 25 units, enough to lift each segment once, so the rewind does
  // not start from an untouched layout.
  for (int i = 0; i < 500; ++i) scene->Tick(1.0f / 60);
  conveyor->StopMove();
  EXPECT_FALSE(conveyor->isStart);
  EXPECT_EQ(Line(0)->Position(), eng::Vec3(0, 15, 0));
  EXPECT_EQ(Line(1)->Position(), eng::Vec3(0, 5, 0));
  // Stopping a conveyor that already stands still must not shift it.
  conveyor->StopMove();
  EXPECT_EQ(Line(0)->Position(), eng::Vec3(0, 15, 0));
}

TEST_F(ConveyorTest, SpeedStepsUpToFive) {
  Build();
  // Each call adds 0.25 to the starting 3. The eighth reaches 5, and the ninth must stay there.
  const float expected[] = {3.25f, 3.5f, 3.75f, 4.0f, 4.25f, 4.5f, 4.75f, 5.0f, 5.0f};
  for (float e : expected) {
    conveyor->IncreaseSpeed();
    EXPECT_FLOAT_EQ(conveyor->GetSpeedValue(), e);
  }
  // Stopping rewinds the segments but keeps the speed; going back to 3 takes the separate reset.
  conveyor->StopMove();
  EXPECT_FLOAT_EQ(conveyor->moveSpeed, 5.0f);
  conveyor->ResetSpeed();
  EXPECT_FLOAT_EQ(conveyor->moveSpeed, 3.0f);
}

// Recycling asks the spawner to refill the lifted segment, checked against the other one.
TEST(ConveyorRefillTest, TheLiftedSegmentIsRefilled) {
  for (int lifted = 0; lifted < 2; ++lifted) {
    test::GameScene game;
    game.Build();
    MoveLineController* conveyor = MoveLineController::instance;
    auto blocksOf = [&](int line) {
      std::set<eng::GameObject*> out;
      for (eng::GameObject* column : conveyor->moveLineTransform[line])
        for (eng::GameObject* b : column->Children()) out.insert(b);
      return out;
    };
    const int other = 1 - lifted;
    // A quarter second at speed 3 moves 0.75, so this segment reaches -5.25 and is due for
    // lifting. The other one sinks to 4.75, which puts the lifted one at 14.75.
    conveyor->moveLine[lifted]->SetPosition({0, -4.5f, 0});
    conveyor->moveLine[other]->SetPosition({0, 5.5f, 0});
    // Taken before the conveyor starts, so the sets hold the blocks that stood there before the
    // lift.
    const std::set<eng::GameObject*> liftedBefore = blocksOf(lifted);
    const std::set<eng::GameObject*> otherBefore = blocksOf(other);
    conveyor->StartMove();
    game.Frame(0.25f);
    EXPECT_FLOAT_EQ(conveyor->moveLine[lifted]->Position().y, 14.75f) << lifted;
    EXPECT_EQ(blocksOf(other), otherBefore) << lifted;
    const std::set<eng::GameObject*> liftedAfter = blocksOf(lifted);
    EXPECT_FALSE(liftedAfter.empty());
    // Pools lend in the order blocks came back, so those just returned wait behind the rest and
    // none of them should reappear in the refilled segment.
    for (eng::GameObject* b : liftedAfter) EXPECT_EQ(liftedBefore.count(b), 0u) << lifted;
  }
}

}  // namespace
