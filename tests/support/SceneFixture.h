#pragma once
// GoogleTest fixture over GameScene: call Build() (after setting up prefs or random draws),
// then Step and Tap. Derive from it together with WithParamInterface for tables of cases.
#include <gtest/gtest.h>

#include <string_view>

#include "GameScene.h"

namespace test {

class SceneFixture : public ::testing::Test, public GameScene {
 protected:
  using GameScene::GameScene;

  void TearDown() override { scene.reset(); }

  void Tap(std::string_view target) {
    ASSERT_TRUE(GameScene::Tap(target)) << "no tap target " << target;
  }
};

}  // namespace test
