// The start menu's cost: one drawn frame of the menu (mask, buttons, labels), and one whole
// cycle of the opening and closing transitions, with the heap traffic of each once warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/AllocCounter.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/local/MemoryPrefsStore.h"
#include "engine/GameObject.h"
#include "backend/headless/NullCanvas.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "scene/MainScene.h"
#include "ui/UIController.h"

namespace {

using DiscardCanvas = backend::NullCanvas;

constexpr float kStep = 1.0f / 120.0f;

// The whole main scene over headless audio and a discarding canvas. The scene is given pointers to
// prefs and audio, and the renderer is built on the canvas and scene, so those are declared first
// and destroyed last.
struct MenuRig {
  backend::MemoryPrefsStore prefs;
  backend::NullAudioDevice audio;
  DiscardCanvas canvas;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::SceneRenderer> renderer;

  MenuRig() {
    eng::Platform p;
    p.prefs = &prefs;
    p.audio = &audio;
    scene = std::make_unique<eng::Scene>(p, 540, 1080);
    sw::BuildMainScene(*scene, sw::SceneOptions{});
    scene->Begin();
    renderer = std::make_unique<eng::SceneRenderer>(canvas, *scene);
  }
  void Frame() {
    scene->Tick(kStep);
    renderer->Draw(*scene, {});
    scene->EndFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Opens the menu's panel and closes it again, so the next cycle starts where this one did. Each
  // half runs 130 frames of 1/120 s, about 1.08 s, for its transition to play out. If the button
  // is not found, the tap is skipped but the frames still run.
  void Cycle() {
    eng::Vec2 pixel;
    if (sw::FindTapTarget(*scene, "startButton", &pixel)) scene->Tap(pixel);
    Frames(130);
    if (sw::UIController::instance != nullptr) sw::UIController::instance->CloseBackground();
    Frames(130);
  }
};

void BM_MenuFrame(benchmark::State& state) {
  MenuRig rig;
  rig.Frames(10);
  // Read after the warm-up frames, so allocations made while building the scene stay out of the
  // average.
  const uint64_t before = test::AllocCount();
  int64_t frames = 0;
  for (auto _ : state) {
    rig.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(test::AllocCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_MenuFrame);

void BM_MenuTransitionCycle(benchmark::State& state) {
  MenuRig rig;
  rig.Cycle();  // warm-up: routines, tweens and draw buffers reach their size
  const uint64_t before = test::AllocCount();
  int64_t cycles = 0;
  for (auto _ : state) {
    rig.Cycle();
    ++cycles;
  }
  state.counters["allocs_per_cycle"] = static_cast<double>(test::AllocCount() - before) / static_cast<double>(cycles);
}
BENCHMARK(BM_MenuTransitionCycle)->Unit(benchmark::kMillisecond);

}  // namespace
