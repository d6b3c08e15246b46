// Verifying a replay: what a games server pays to check a claimed score. The run is five
// minutes of the autoplayer (about 2.5 presses a second), recorded once by the headless game;
// each iteration reads, builds the scene and plays every step to the end. Target: 50 ms of
// one core for the five minutes (6,000 times real time); real_time_factor says how far off.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayScene.h"
#include "replay/Verifier.h"
#include "scene/AutoPlayer.h"

namespace {

std::vector<uint8_t> RecordFiveMinutes() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shardwick-replay-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "run.swr").string();
  const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
      "--headless", "--autoplay", "--seed", "4", "--seconds", "300", "--data-dir", (dir / "data").string(), "--record", file});
  const int code = app::HeadlessShell(parsed.options, [](app::App& a) {
                     auto bot = std::make_shared<sw::AutoPlayer>();
                     a.perFrameHook = [bot](eng::Scene& scene) { bot->Step(scene); };
                   }).Run();
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (code != 0 || bytes.empty()) throw std::runtime_error("replay bench: the five-minute run was not recorded");
  return bytes;
}

const std::vector<uint8_t>& FiveMinutes() {
  static const std::vector<uint8_t> bytes = RecordFiveMinutes();
  return bytes;
}

void BM_VerifyFiveMinutes(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = FiveMinutes();
  replay::VerifyResult result;
  for (auto _ : state) {
    result = replay::Verify(bytes);
    benchmark::DoNotOptimize(result.score);
  }
  if (!result.ok) state.SkipWithError(result.error.c_str());
  state.counters["replay_bytes"] = static_cast<double>(bytes.size());
  state.counters["steps"] = static_cast<double>(result.steps);
  state.counters["real_time_factor"] =
      benchmark::Counter(result.seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyFiveMinutes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The scene a playback stands on, built and torn down: the share of a verification that does
// not grow with the run's length.
void BM_BuildReplayScene(benchmark::State& state) {
  std::string error;
  const replay::Replay r = *replay::ReplayCodec::Decode(FiveMinutes(), &error);
  for (auto _ : state) {
    replay::ReplayScene scene(r);
    benchmark::DoNotOptimize(&scene);
  }
}
BENCHMARK(BM_BuildReplayScene)->Unit(benchmark::kMillisecond);

// Reading alone: the hostile-input checks cost next to nothing beside the playback.
void BM_DecodeFiveMinutes(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = FiveMinutes();
  std::string error;
  for (auto _ : state) {
    auto r = replay::ReplayCodec::Decode(bytes, &error);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecodeFiveMinutes)->Unit(benchmark::kMicrosecond);

}  // namespace
