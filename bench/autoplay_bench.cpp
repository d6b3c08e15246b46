// Ten minutes of seeded autoplay on the real scene as the headless game plays it: every
// component, routine and ray cast, renderers in place but nothing drawn. The figure is game
// seconds played per second of the benchmark's time.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/GameScene.h"
#include "scene/AutoPlayer.h"

namespace {

void BM_HeadlessAutoplay600s(benchmark::State& state) {
  constexpr int kFrames = 600 * 120;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<test::GameScene>(4);
    game->prefs.SetString("Tutorial", "Success");
    game->Build();
    sw::AutoPlayer bot;
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      bot.Step(*game->scene);
      game->Frame(1.0f / 120);
    }
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] =
      benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessAutoplay600s)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
