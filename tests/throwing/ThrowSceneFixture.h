#pragma once
// A small scene with the real launcher, collection, effects and sounds around the run state,
// stepped at an exact binary frame step (1/64 s) so whole seconds land on frame boundaries.
// There is no conveyor, so stars keep their unscaled speed of 10.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/local/MemoryPrefsStore.h"
#include "core/GameCore.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "fx/FXController.h"
#include "scene/GameStatics.h"
#include "scene/SceneBuilders.h"
#include "support/MemoryLog.h"
#include "support/ScriptedRandom.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"

namespace test {

class ThrowSceneTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;

  backend::MemoryPrefsStore prefs;
  ScriptedRandom random;
  MemoryLog log;
  std::unique_ptr<eng::Scene> scene;
  sw::GameCore* core = nullptr;
  sw::ThrowObjectController* launcher = nullptr;
  sw::FXController* fx = nullptr;

  void SetUp() override {
    sw::ClearGameStatics();
    prefs.SetString("Tutorial", "Success");
    eng::Platform platform;
    platform.prefs = &prefs;
    platform.log = &log;
    platform.random = &random;
    scene = std::make_unique<eng::Scene>(platform, 540, 1080);
    scene->AddTeardown([] { sw::ClearGameStatics(); });
    const sw::SceneOptions options;
    core = scene->CreateObject("GameCore")->AddComponent<sw::GameCore>();
    sw::BuildAudio(*scene, options);
    sw::BuildThrowing(*scene, options);
    sw::BuildCollection(*scene, options);
    sw::BuildFx(*scene, options);
  }
  void TearDown() override { scene.reset(); }

  void Begin() {
    scene->Begin();
    launcher = sw::ThrowObjectController::instance;
    fx = sw::FXController::instance;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      scene->Tick(kDt);
      scene->EndFrame();
    }
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }

  // A bare block of the field: tag, 1 x 1 collider, drawer and the block's component.
  template <typename Block>
  Block* AddBlock(const char* tag, eng::Vec2 at, eng::Vec2 size = {1, 1}) {
    eng::GameObject* go = scene->CreateObject(std::string(tag) + "Test");
    go->tag = tag;
    go->SetPosition({at.x, at.y, 0});
    go->AddComponent<eng::SpriteRenderer>();
    go->AddComponent<eng::BoxCollider2D>(size);
    return go->AddComponent<Block>();
  }

  int Flying() const {
    int n = 0;
    for (const sw::ThrowObject* star : launcher->throwOBJ) n += star->gameObject()->ActiveSelf() ? 1 : 0;
    return n;
  }
  sw::ThrowObject* LastThrown() const {
    sw::ThrowObject* last = nullptr;
    for (sw::ThrowObject* star : launcher->throwOBJ) {
      if (star->gameObject()->ActiveSelf()) last = star;
    }
    return last;
  }
  int Plays(const char* source) const {
    eng::GameObject* go = scene->Find(source);
    auto* s = go != nullptr ? go->GetComponent<eng::AudioSource>() : nullptr;
    return s != nullptr ? s->PlayCount() : 0;
  }
  eng::Vec3 SpawnAt() const { return launcher->spawnPoint->Position(); }
};

}  // namespace test
