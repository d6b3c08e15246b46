// The whole scene's frame step while a run is under way (field moving, score, difficulty
// routine, blocks recycled), and its heap allocations per frame once warm. Nothing is drawn.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/support/GameScene.h"
#include "AllocCounter.h"
#include "core/GameCore.h"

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
  const uint64_t before = bench::AllocCount();
  for (auto _ : state) {
    core->lives = 3;
    game.Frame(kStep);
  }
  const uint64_t allocs = bench::AllocCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["running"] = core->isStartGame ? 1 : 0;
}
BENCHMARK(BM_RunFrameStep);

}  // namespace
