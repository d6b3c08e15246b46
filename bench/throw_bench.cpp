// Frame step with ten stars in flight over a field of static blocks: every star moves, spins,
// casts its ray, and stars that hit or leave the screen are thrown again at once. Once warm,
// a frame must not touch the heap (allocs_per_frame = 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/AllocCounter.h"
#include "backend/local/MemoryPrefsStore.h"
#include "core/GameCore.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/ColorBlocks.h"
#include "scene/SceneBuilders.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"

namespace {

class FixedRandom : public eng::Random {
 public:
  int Range(int lo, int) override { return lo; }
  float Range(float lo, float) override { return lo; }
};

struct ThrowScene {
  backend::MemoryPrefsStore prefs;
  FixedRandom random;
  std::unique_ptr<eng::Scene> scene;
  bool right = true;

  ThrowScene() {
    eng::Platform platform;
    platform.prefs = &prefs;
    platform.random = &random;
    scene = std::make_unique<eng::Scene>(platform, 540, 1080);
    const sw::SceneOptions options;
    scene->CreateObject("GameCore")->AddComponent<sw::GameCore>();
    sw::BuildAudio(*scene, options);
    sw::BuildThrowing(*scene, options);
    sw::BuildCollection(*scene, options);
    sw::BuildFx(*scene, options);
    // Two columns of blocks that are never broken (another tag), so stars keep hitting them.
    for (int i = 0; i < 14; ++i) {
      for (float x : {-1.9f, 1.9f}) {
        eng::GameObject* go = scene->CreateObject("block");
        go->tag = "Wall";
        go->SetPosition({x, 0.9f * static_cast<float>(i), 0});
        go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1.0f, 0.8f});
      }
    }
    scene->Begin();
  }
  void Frame() {
    sw::ThrowObjectController* launcher = sw::ThrowObjectController::instance;
    while (!launcher->throwQueue.Empty()) {
      if (right) launcher->ClickRight(); else launcher->ClickLeft();
      right = !right;
    }
    scene->Tick(1.0f / 120.0f);
    scene->EndFrame();
  }
};

void BM_ThrowFrameTenStars(benchmark::State& state) {
  ThrowScene s;
  for (int i = 0; i < 600; ++i) s.Frame();  // warm the pools
  const uint64_t before = test::AllocCount();
  int64_t frames = 0;
  for (auto _ : state) {
    s.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(test::AllocCount() - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_ThrowFrameTenStars);

}  // namespace
