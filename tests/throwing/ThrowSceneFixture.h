#pragma once
// A small scene with the real launcher, collection, effects and sounds around the run state,
// stepped at an exact binary frame step (1/64 s) so whole seconds land on frame boundaries.
// There is no conveyor, so stars keep their unscaled speed of 10. It stands on GameScene with
// the random source seeded 1 and a platform of prefs, log and random only (no devices or
// services), and the parts added by hand instead of the whole main scene.
#include <gtest/gtest.h>

#include <string>

#include "core/GameCore.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "fx/FXController.h"
#include "scene/SceneBuilders.h"
#include "support/GameScene.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"

namespace test {

class ThrowSceneTest : public ::testing::Test, public GameScene {
 protected:
  static constexpr int kFps = 64;
  static constexpr float kDt = 1.0f / kFps;

  ThrowSceneTest() : GameScene(1) {}

  sw::GameCore* core = nullptr;
  sw::ThrowObjectController* launcher = nullptr;
  sw::FXController* fx = nullptr;

  void SetUp() override {
    prefs.SetString("Tutorial", "Success");
    Create(kWidth, kHeight, Services::kCore);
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
    for (int i = 0; i < frames; ++i) Frame(kDt);
  }
  void StepSeconds(double seconds) { GameScene::Step(seconds, kFps); }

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
