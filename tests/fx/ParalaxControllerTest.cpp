/*
 * Moves background clouds and stars over simulated time and checks their drift and their jump back
 * from the right edge to the left. The fixture fills the controller's lists, begins the scene and
 * runs whole frames at a chosen rate. Distances are measured in xPosCam, which is negative, so the
 * edge at -2.5 times it lies on the right.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "fx/ParalaxCloudController.h"
#include "fx/ParalaxController.h"

namespace {

class Paralax : public ::testing::Test {
 protected:
  // Declared before paralax, whose initializer creates an object in this scene.
  eng::Scene scene{eng::Platform{}, 540, 1080};
  sw::ParalaxController* paralax = scene.CreateObject("Backdrop")->AddComponent<sw::ParalaxController>();

  // Clouds far left, so no wrap interferes with their fast drift; stars where the scene has
  // them (float steps of 0.02 / 144 lose precision far from the origin).
  void Fill(int clouds, int stars) {
    for (int i = 0; i < clouds; ++i) paralax->cloud.push_back(scene.CreateObject("cloud"));
    for (int i = 0; i < stars; ++i) paralax->star.push_back(scene.CreateObject("star"));
    for (eng::GameObject* go : paralax->cloud) go->SetPosition({-40, 3, 2});
    for (eng::GameObject* go : paralax->star) go->SetPosition({-2, 3, 2});
  }
  void Run(double seconds, int fps) {
    const int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) {
      scene.Tick(1.0f / static_cast<float>(fps));
      scene.EndFrame();
    }
  }
};

TEST_F(Paralax, WrapsOnlyPastTheThreshold) {
  Fill(4, 4);
  scene.Begin();
  const float xPosCam = paralax->xPosCam;
  ASSERT_LT(xPosCam, 0);
  eng::GameObject* go = paralax->cloud[0];
  go->SetPosition({xPosCam * -2.5f, 4, 7});
  sw::ParalaxController::WrapAround(go, xPosCam);
  EXPECT_EQ(go->Position().x, xPosCam * -2.5f);
  // Exactly on the edge nothing happens; a thousandth beyond it the object jumps to the left edge
  // and keeps its y and z.
  go->SetPosition({xPosCam * -2.5f + 1e-3f, 4, 7});
  sw::ParalaxController::WrapAround(go, xPosCam);
  EXPECT_EQ(go->Position(), (eng::Vec3{xPosCam * 2.5f, 4, 7}));
}

TEST_F(Paralax, SlowStarDriftsOnePointTwoInAMinuteAtAnyFrameRate) {
  for (int fps : {30, 60, 144}) {
    Fill(4, 4);
    if (!scene.Begun()) scene.Begin();
    Run(60, fps);
    // 0.02 a second for 60 seconds is 1.2, measured from the start at -2.
    EXPECT_NEAR(paralax->star[0]->Position().x + 2, 1.2f, 2e-4f) << fps;
    EXPECT_NEAR(paralax->cloud[1]->Position().x + 40, 15.0f, 2e-2f) << fps;
    // The next rate gets fresh objects at the start positions; the old ones are no longer in the
    // lists.
    paralax->cloud.clear();
    paralax->star.clear();
  }
}

TEST_F(Paralax, AFifthCloudIsNotMovedButIsWrapped) {
  Fill(5, 4);
  scene.Begin();
  Run(1, 60);
  EXPECT_EQ(paralax->cloud[4]->Position().x, -40.0f);
  paralax->cloud[4]->SetPosition({100, 1, 0});
  Run(5, 60);
  // An exact comparison works because this cloud does not drift after its jump.
  EXPECT_EQ(paralax->cloud[4]->Position().x, paralax->xPosCam * 2.5f);
}

TEST_F(Paralax, ASelfMovingLayerWrapsEverySecond) {
  eng::GameObject* go = scene.CreateObject("layer");
  auto* layer = go->AddComponent<sw::ParalaxCloudController>();
  layer->speed = 0.5f;
  scene.Begin();
  // At 0.5 a second it crosses the edge after 0.2 seconds, but the check comes once a second: at
  // 0.5 it is still beyond the edge, and after 1.05 it has jumped.
  go->SetPosition({layer->xPosCam * -2.5f - 0.1f, 2, 0});
  Run(0.5, 64);
  EXPECT_GT(go->Position().x, layer->xPosCam * -2.5f);
  Run(0.55, 64);
  EXPECT_NEAR(go->Position().x, layer->xPosCam * 2.5f, 0.02f);
}

}  // namespace
