// Hours of play must cost what the first minutes cost: once the game is warm nothing touches
// the heap, and the physics world's buffers are back to their size after every frame. No
// timing here: what grows is counted.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/AllocCounter.h"
#include "../support/GameScene.h"
#include "core/GameCore.h"
#include "field/SpawnBlockController.h"
#include "scene/AutoPlayer.h"

namespace {

constexpr int kFps = 120;
constexpr float kStep = 1.0f / kFps;

TEST(FlatCost, LongAutoplayRunAllocatesNothingAfterWarmUpAndPhysicsStaysSettled) {
  test::GameScene game(4);
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  sw::AutoPlayer bot;
  auto play = [&](int seconds) {
    for (int i = 0; i < seconds * kFps; ++i) {
      bot.Step(*game.scene);
      game.Frame(kStep);
    }
  };
  play(10);
  eng::Physics2D& physics = game.scene->Physics();
  const std::size_t capacity = physics.PendingCapacity();
  const uint64_t before = test::AllocCount();
  // Past every speed and slot step (13 slots from 156 s on) and many block recycles.
  play(400);
  EXPECT_EQ(test::AllocCount() - before, 0u);
  ASSERT_NE(sw::SpawnBlockController::instance, nullptr);
  EXPECT_EQ(sw::SpawnBlockController::instance->countBlock, 13) << "the run should reach the top slot count";
  EXPECT_TRUE(physics.WorldSettled());
  EXPECT_EQ(physics.PendingCapacity(), capacity);
  play(1);
  EXPECT_TRUE(physics.WorldSettled());
  EXPECT_EQ(physics.PendingCapacity(), capacity);
}

}  // namespace
