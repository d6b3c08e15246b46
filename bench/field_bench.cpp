// The block field's cost: one refill of a recycled segment, and the full reset after a run
// (both segments cleared, the field filled afresh). Once warm, neither touches the heap
// (allocs_per_refill, allocs_per_reset = 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/AllocCounter.h"
#include "backend/local/PortableRandom.h"
#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "scene/SceneBuilders.h"

namespace {

class QuietLog : public eng::Log {
 public:
  void Info(std::string_view) override {}
  void Error(std::string_view) override {}
};

// Two segments with a left and a right column, the real templates and spawner, a run in
// progress so that every rule (gold, immunity, debuff) takes part.
struct FieldBench {
  QuietLog log;
  backend::PortableRandom random{12345};
  std::unique_ptr<eng::Scene> scene;
  sw::SpawnBlockController* spawner = nullptr;

  explicit FieldBench(int slots) {
    eng::Platform platform;
    platform.log = &log;
    platform.random = &random;
    scene = std::make_unique<eng::Scene>(platform, 540, 1080);
    eng::GameObject* holder = scene->CreateObject("holders");
    holder->SetActive(false);
    auto* core = holder->AddComponent<sw::GameCore>();
    auto* conveyor = holder->AddComponent<sw::MoveLineController>();
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* segment = scene->CreateObject("line");
      segment->SetPosition({0, i == 0 ? 15.0f : 5.0f, 0});
      conveyor->moveLine[i] = segment;
      for (int j = 0; j < 2; ++j) {
        eng::GameObject* column = scene->CreateObject("column", segment);
        column->SetLocalPosition({j == 0 ? -2.6f : 2.6f, 0, 0});
        conveyor->moveLineTransform[i][j] = column;
      }
    }
    scene->AddTeardown([] {
      sw::GameCore::instance = nullptr;
      sw::MoveLineController::instance = nullptr;
    });
    sw::GameCore::instance = core;
    sw::MoveLineController::instance = conveyor;
    sw::BuildField(*scene, sw::SceneOptions{});
    scene->Begin();
    core->isStartGame = true;
    spawner = sw::SpawnBlockController::instance;
    while (spawner->countBlock < slots) spawner->IncreaseCountBlock();
    for (int i = 0; i < 512; ++i) Refill(i);  // warm: columns' child lists and routine frames grown
  }

  void Refill(int i) {
    const int id = i % 2;
    spawner->SpawnBlocksWithCheckCollisionNew(id, 1 - id);
  }

  void Reset() {
    sw::SpawnBlockController::ReturnBlocksToPool(0);
    sw::SpawnBlockController::ReturnBlocksToPool(1);
    spawner->StartSpawnBlocksWithCheckCollisionNew();
  }
};

void BM_FieldRefill(benchmark::State& state) {
  FieldBench field(static_cast<int>(state.range(0)));
  int i = 0;
  const uint64_t before = test::AllocCount();
  for (auto _ : state) field.Refill(i++);
  state.counters["allocs_per_refill"] =
      benchmark::Counter(static_cast<double>(test::AllocCount() - before) / static_cast<double>(i));
}
BENCHMARK(BM_FieldRefill)->Arg(7)->Arg(13);

void BM_FieldReset(benchmark::State& state) {
  FieldBench field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 8; ++i) field.Reset();
  int n = 0;
  const uint64_t before = test::AllocCount();
  for (auto _ : state) {
    field.Reset();
    ++n;
  }
  state.counters["allocs_per_reset"] =
      benchmark::Counter(static_cast<double>(test::AllocCount() - before) / static_cast<double>(n));
}
BENCHMARK(BM_FieldReset)->Arg(7)->Arg(13);

}  // namespace
