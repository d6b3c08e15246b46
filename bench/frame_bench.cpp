// The whole scene's frame step while a run is under way (field moving, score, difficulty
// routine, blocks recycled), and its heap allocations per frame once warm. Nothing is drawn.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/support/GameScene.h"
#include "../tests/support/AllocCounter.h"
#include "core/GameCore.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "throwing/ThrowObjectController.h"

namespace {

constexpr float kStep = 1.0f / 120.0f;

void BM_RunFrameStep(benchmark::State& state) {
  test::GameScene game;
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  if (!game.Tap("startButton")) {
    state.SkipWithError("no start button");
    return;
  }
  game.Step(5);  // the menu has slid away and the run has begun
  sw::GameCore* core = sw::GameCore::instance;
  if (!core->isStartGame) core->StartGame();
  // The field keeps sinking blocks past the spikes; topping the lives up keeps the one run
  // going for as many frames as the benchmark wants.
  for (int i = 0; i < 2400; ++i) {
    core->lives = 3;
    game.Frame(kStep);
  }
  const uint64_t before = test::AllocCount();
  for (auto _ : state) {
    core->lives = 3;
    game.Frame(kStep);
  }
  const uint64_t allocs = test::AllocCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["running"] = core->isStartGame ? 1 : 0;
}
BENCHMARK(BM_RunFrameStep);

// Every idle star thrown at once, sides alternating, so all ten are in flight.
void ThrowEveryIdleStar(bool* right) {
  sw::ThrowObjectController* launcher = sw::ThrowObjectController::instance;
  while (!launcher->throwQueue.Empty()) {
    if (*right) launcher->ClickRight(); else launcher->ClickLeft();
    *right = !*right;
  }
}

// The heaviest frame of play: top speed, 13 slots a column, ten stars in flight breaking
// blocks, after 160 s of play (every slot step and speed step taken, the pools at their high
// water). Nothing is drawn.
void BM_TopSpeedFrameTenStars(benchmark::State& state) {
  test::GameScene game;
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  if (!game.Tap("startButton")) {
    state.SkipWithError("no start button");
    return;
  }
  sw::GameCore* core = sw::GameCore::instance;
  bool right = true;
  for (int i = 0; i < 160 * 120; ++i) {
    core->lives = 3;
    if (core->isStartGame) ThrowEveryIdleStar(&right);
    game.Frame(kStep);
  }
  const uint64_t before = test::AllocCount();
  for (auto _ : state) {
    core->lives = 3;
    ThrowEveryIdleStar(&right);
    game.Frame(kStep);
  }
  const uint64_t allocs = test::AllocCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["slots"] = sw::SpawnBlockController::instance->countBlock;
  state.counters["speed"] = sw::MoveLineController::instance->GetSpeedValue();
  state.counters["running"] = core->isStartGame ? 1 : 0;
}
BENCHMARK(BM_TopSpeedFrameTenStars);

}  // namespace
