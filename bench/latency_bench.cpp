// Key to present: a throw key taken at the start of a displayed frame (where every shell polls
// its input) is stepped and drawn in that same frame, at 60, 120 and 144 frames a second. Each
// iteration is one such frame of the real scene in a run, with or without drawing it by the
// software renderer into a 540 x 1080 canvas: what the game adds between the poll and the
// present. A press waits for the
// next poll, at most one frame period, so the worst key to present is period_ms + the frame's
// time; within_one_frame is 1 when the frame's own time fits in one period. shown_same_frame is
// the share of presses (with a star to throw) whose star had left in the frame that took them.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/headless/OffscreenCanvas.h"
#include "backend/local/StderrLog.h"
#include "core/GameCore.h"
#include "throwing/ThrowObjectController.h"

namespace {

void BM_KeyToPresent(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  // 0: the frame's steps alone, as a window whose drawing the GPU takes; 1: drawn by the
  // software renderer too, the slowest way the game draws.
  const bool draw = state.range(1) != 0;
  const double period = 1.0 / fps;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("shardwick-latency-bench-" + std::to_string(::getpid()));
  SDL_Init(0);
  {
    const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
        "--headless", "--seed", "6", "--data-dir", (dir / "data").string(), "--fps", std::to_string(fps)});
    backend::StderrLog log;
    backend::OffscreenCanvas target(parsed.options.width, parsed.options.height, log);
    app::App game(parsed.options, std::make_unique<backend::NullAudioDevice>());
    game.AttachCanvas(target.canvas());
    game.Start();
    game.TapTarget({"startButton"});
    for (int i = 0; i < 2 * fps; ++i) game.Advance(period, true);
    sw::GameCore* core = sw::GameCore::instance;
    int64_t presses = 0, shown = 0;
    double worstFrame = 0;
    bool right = false;
    for (auto _ : state) {
      core->lives = 3;  // one run, however many frames the benchmark wants
      sw::ThrowObjectController* launcher = sw::ThrowObjectController::instance;
      const std::size_t idle = launcher->throwQueue.Count();
      const auto begun = std::chrono::steady_clock::now();
      game.PressKey(right ? SDLK_RIGHT : SDLK_LEFT);
      game.Advance(period, draw);
      worstFrame = std::max(worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
      // A press with every star in flight throws nothing; it says nothing of latency.
      if (idle > 0) ++presses;
      if (idle > 0 && launcher->throwQueue.Count() < idle) ++shown;
      right = !right;
      // Frames without a press between presses, as a player's taps come.
      state.PauseTiming();
      for (int i = 0; i < fps / 8; ++i) {
        core->lives = 3;
        game.Advance(period, draw);
      }
      state.ResumeTiming();
    }
    state.counters["running"] = core->isStartGame ? 1 : 0;
    state.counters["period_ms"] = period * 1000;
    state.counters["worst_frame_ms"] = worstFrame * 1000;
    state.counters["worst_key_to_present_ms"] = (period + worstFrame) * 1000;
    state.counters["within_one_frame"] = worstFrame < period ? 1 : 0;
    state.counters["shown_same_frame"] = presses > 0 ? static_cast<double>(shown) / static_cast<double>(presses) : 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_KeyToPresent)
    ->ArgsProduct({{60, 120, 144}, {0, 1}})
    ->ArgNames({"fps", "drawn"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
