// The whole scene's frame step while a run is under way (field moving, score, difficulty
// routine, blocks recycled), and its heap allocations per frame once warm. Nothing is drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "../tests/support/GameScene.h"
#include "../tests/support/AllocCounter.h"
#include "core/GameCore.h"
#include "scene/AutoPlayer.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "throwing/ThrowObjectController.h"

namespace {

constexpr float kStep = 1.0f / 120.0f;

// The real scene past its first launch, with the start button pressed.
bool PressStart(test::GameScene& game, benchmark::State& state) {
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  if (game.Tap("startButton")) return true;
  state.SkipWithError("no start button");
  return false;
}

void BM_RunFrameStep(benchmark::State& state) {
  test::GameScene game;
  if (!PressStart(game, state)) return;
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
  if (!PressStart(game, state)) return;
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

namespace {

// Each frame's step over 600 s of seeded autoplay, timed one by one; reports the 99th
// percentile and the worst frame (the median hides the frames where blocks are recycled).
void BM_AutoplayFrameP99(benchmark::State& state) {
  std::vector<double> micros;
  micros.reserve(600 * 120);
  for (auto _ : state) {
    test::GameScene game(4);
    game.prefs.SetString("Tutorial", "Success");
    game.Build();
    sw::AutoPlayer bot;
    micros.clear();
    for (int i = 0; i < 600 * 120; ++i) {
      const auto start = std::chrono::steady_clock::now();
      bot.Step(*game.scene);
      game.Frame(kStep);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_AutoplayFrameP99)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
