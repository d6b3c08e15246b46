#pragma once
// A small field scene: two segments with a left and a right column, the real block templates
// and spawner, a scripted random source that records the bounds of every whole-number draw,
// and a fixed frame step. The conveyor and the run state are plain data here (their objects
// stay inactive), so the field is tested on its own.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "scene/SceneBuilders.h"
#include "support/MemoryLog.h"
#include "support/ScriptedRandom.h"

namespace test {

class RecordingRandom : public eng::Random {
 public:
  explicit RecordingRandom(unsigned seed = 1) : script(seed) {}
  ScriptedRandom script;
  std::vector<std::pair<int, int>> intBounds;
  std::vector<std::pair<float, float>> floatBounds;
  int Range(int lo, int hi) override {
    intBounds.emplace_back(lo, hi);
    return script.Range(lo, hi);
  }
  float Range(float lo, float hi) override {
    floatBounds.emplace_back(lo, hi);
    return script.Range(lo, hi);
  }
};

struct FieldOptions {
  bool fill = true;  // conveyor known at scene start, so the spawner fills the field
  int whiteCount = 50;
  int blackCount = 50;
  float line0Y = 15;
  float line1Y = 5;
  unsigned seed = 1;
  bool existingPools = false;  // a "[POOLS]" made by somebody else before the spawner starts
};

class FieldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;
  static constexpr float kColumnX = 2.6f;

  MemoryLog log;
  std::unique_ptr<RecordingRandom> random;
  std::unique_ptr<eng::Scene> scene;
  sw::MoveLineController* conveyor = nullptr;
  sw::SpawnBlockController* spawner = nullptr;
  sw::GameCore* core = nullptr;
  eng::GameObject* column[2][2] = {};

  ~FieldTest() override { scene.reset(); }

  // Call Build after queueing draws on random->script.
  void Prepare(unsigned seed = 1) { random = std::make_unique<RecordingRandom>(seed); }

  void Build(const FieldOptions& o = {}) {
    if (!random) Prepare(o.seed);
    eng::Platform platform;
    platform.log = &log;
    platform.random = random.get();
    scene = std::make_unique<eng::Scene>(platform, 540, 1080);

    // Inactive holders: their own creation steps never run.
    eng::GameObject* holder = scene->CreateObject("holders");
    holder->SetActive(false);
    core = holder->AddComponent<sw::GameCore>();
    conveyor = holder->AddComponent<sw::MoveLineController>();
    const float ys[2] = {o.line0Y, o.line1Y};
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* segment = scene->CreateObject(i == 0 ? "line 0" : "line 1");
      segment->SetPosition({0, ys[i], 0});
      conveyor->moveLine[i] = segment;
      for (int j = 0; j < 2; ++j) {
        column[i][j] = scene->CreateObject(j == 0 ? "left" : "right", segment);
        column[i][j]->SetLocalPosition({j == 0 ? -kColumnX : kColumnX, 0, 0});
        conveyor->moveLineTransform[i][j] = column[i][j];
      }
    }
    // Set by hand, as the holders never wake: so they are cleared by hand too.
    scene->AddTeardown([] {
      sw::GameCore::instance = nullptr;
      sw::MoveLineController::instance = nullptr;
    });
    sw::GameCore::instance = core;
    if (o.fill) sw::MoveLineController::instance = conveyor;

    if (o.existingPools) scene->CreateObject("[POOLS]");
    sw::BuildField(*scene, sw::SceneOptions{});
    spawner = scene->Find("SpawnBlockController")->GetComponent<sw::SpawnBlockController>();
    spawner->countSpawnWhiteBLock = o.whiteCount;
    spawner->countSpawnBlackBLock = o.blackCount;
    scene->Begin();
    sw::MoveLineController::instance = conveyor;
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
      scene->Tick(kStep);
      scene->EndFrame();
    }
  }

  void SetRun(bool running) { core->isStartGame = running; }

  static sw::ColorBlocks* Coloured(const eng::GameObject* go) { return go->GetComponent<sw::ColorBlocks>(); }
  static bool IsBlack(const eng::GameObject* go) { return Coloured(go) == nullptr; }

  // Each child of a column: black or not, centre y, world height.
  struct Slot {
    bool black;
    float y;
    float height;
  };
  static std::vector<Slot> Layout(const eng::GameObject* c) {
    std::vector<Slot> out;
    for (const eng::GameObject* b : c->Children()) out.push_back({IsBlack(b), b->Position().y, b->LossyScale().y});
    return out;
  }

  // The column is cut edge to edge from its top to its bottom, with no two blacks and no two
  // coloured blocks touching.
  static void ExpectSoundColumn(const eng::GameObject* c) {
    float edge = c->Position().y + 5;
    const std::vector<Slot> slots = Layout(c);
    ASSERT_FALSE(slots.empty());
    for (std::size_t k = 0; k < slots.size(); ++k) {
      EXPECT_NEAR(slots[k].y + slots[k].height / 2, edge, 1e-3f) << "block " << k;
      edge = slots[k].y - slots[k].height / 2;
      if (k > 0) {
        EXPECT_NE(slots[k].black, slots[k - 1].black) << "block " << k;
      }
    }
    EXPECT_NEAR(edge, c->Position().y - 5, 1e-3f);
  }

  void Clear(int line) { sw::SpawnBlockController::ReturnBlocksToPool(line); }

  // Puts a block of the given kind at the top of an empty column, as a refill's check target.
  eng::GameObject* PlaceTop(int line, int j, bool coloured) {
    eng::GameObject* c = column[line][j];
    eng::GameObject* go = coloured ? spawner->GetWhiteBlock() : spawner->GetBlackBlock();
    const eng::Vec3 p = c->Position();
    spawner->RankingBlock(go, c, {p.x, p.y + 5 - spawner->sizeBlock / 2, 0});
    return go;
  }
};

}  // namespace test
