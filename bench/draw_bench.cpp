// The software draw of a full 540 x 1080 frame in mid-run (field, stars, trails, effects,
// HUD) onto the same offscreen surface the headless shell uses, and the start-up path up to
// the first frame drawn: the scene built (its art drawn) and drawn once.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>

#include "../tests/support/AllocCounter.h"
#include "../tests/support/GameScene.h"
#include "../tests/support/MemoryLog.h"
#include "backend/headless/OffscreenCanvas.h"
#include "core/GameCore.h"
#include "engine/SceneRenderer.h"

namespace {

constexpr float kStep = 1.0f / 120.0f;
const eng::Color kClear = eng::Color::Rgba8(0, 0, 0, 255);

void BM_SoftwareDrawFullFrame(benchmark::State& state) {
  SDL_Init(0);
  test::MemoryLog log;
  backend::OffscreenCanvas target(test::GameScene::kWidth, test::GameScene::kHeight, log);
  test::GameScene game;
  game.prefs.SetString("Tutorial", "Success");
  game.Build();
  game.Tap("startButton");
  sw::GameCore* core = sw::GameCore::instance;
  for (int i = 0; i < 20 * 120; ++i) {
    core->lives = 3;
    game.Frame(kStep);
  }
  eng::SceneRenderer renderer(target.canvas(), *game.scene);
  renderer.Draw(*game.scene, kClear);  // textures made, buffers grown
  const uint64_t before = test::AllocCount();
  for (auto _ : state) renderer.Draw(*game.scene, kClear);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(test::AllocCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SoftwareDrawFullFrame)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  SDL_Init(0);
  test::MemoryLog log;
  backend::OffscreenCanvas target(test::GameScene::kWidth, test::GameScene::kHeight, log);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = test::AllocCount();
    test::GameScene game;
    game.Build();
    eng::SceneRenderer renderer(target.canvas(), *game.scene);
    renderer.Draw(*game.scene, kClear);
    allocs += test::AllocCount() - before;
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
