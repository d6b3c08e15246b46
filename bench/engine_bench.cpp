// Engine frame cost and heap traffic: a scene whose components keep restarting routines and
// value animations, drawn every frame onto a canvas that discards everything. Once warm, a
// frame must not touch the heap (allocs_per_frame = 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/AllocCounter.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "backend/headless/NullCanvas.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"

namespace {

using NullCanvas = backend::NullCanvas;

eng::Routine Pulse(double seconds, int* beats) {
  co_await eng::Wait(seconds);
  ++*beats;
  co_await eng::EndOfFrame();
}

// Restarts its routine whenever it ends and keeps a chain of tweens going, each started from
// the previous one's completion callback.
class Churn : public eng::Component {
 public:
  explicit Churn(int seed) : seed_(seed) {}
  void Start() override { Bounce(); }
  void Update(float) override {
    if (scene().Routines().IsRunning(routine_)) return;
    routine_ = StartRoutine(Pulse(0.01 * (1 + (seed_ + beats_) % 7), &beats_));
  }

 private:
  void Bounce() {
    const float to = (beats_ % 2 == 0) ? 2.0f : -2.0f;
    scene().Tweens().MoveX(gameObject(), to, 0.05f + 0.01f * static_cast<float>(seed_ % 5), eng::Ease::InOutSine,
                           [this] { Bounce(); });
  }
  int seed_;
  int beats_ = 0;
  eng::RoutineHandle routine_;
};

struct Rig {
  eng::Scene scene{eng::Platform{}, 540, 1080};
  NullCanvas canvas;
  eng::SceneRenderer renderer{canvas, scene};

  explicit Rig(int objects) {
    for (int i = 0; i < objects; ++i) {
      eng::GameObject* o = scene.CreateObject("o" + std::to_string(i));
      o->SetPosition({0, static_cast<float>(i % 10), 0});
      o->AddComponent<Churn>(i);
      o->AddComponent<eng::SpriteRenderer>();
      o->AddComponent<eng::TrailRenderer>();
      if (i % 4 == 0) o->AddComponent<eng::Image>()->fillAmount = 0.6f;
    }
    scene.Begin();
  }
  void Frame() {
    scene.Tick(1.0f / 120.0f);
    renderer.Draw(scene, {});
    scene.EndFrame();
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  for (int i = 0; i < 300; ++i) rig.Frame();
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = test::AllocCount();
    rig.Frame();
    allocs += test::AllocCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["routines"] = rig.scene.Routines().RunningCount();
  state.counters["tweens"] = rig.scene.Tweens().ActiveCount();
}
BENCHMARK(BM_EngineFrame)->Arg(16)->Arg(256);

// The fixed 1000-frame run after warm-up; allocs_1000_frames must read 0.
void BM_Engine1000Frames(benchmark::State& state) {
  const uint64_t atSetup = test::AllocCount();
  Rig rig(64);
  for (int i = 0; i < 300; ++i) rig.Frame();
  // Non-zero here shows the counter is live, so the zero below means something.
  state.counters["allocs_warmup"] = static_cast<double>(test::AllocCount() - atSetup);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = test::AllocCount();
    for (int i = 0; i < 1000; ++i) rig.Frame();
    allocs = test::AllocCount() - before;
  }
  state.counters["allocs_1000_frames"] = static_cast<double>(allocs);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / 1000.0;
}
BENCHMARK(BM_Engine1000Frames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
