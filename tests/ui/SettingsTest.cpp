// What the player's settings change in play: reduced motion takes the shakes, the flashes and the
// swells away and shortens the menu's transitions, not the moments of play; a touch player's
// first hint speaks of taps only; a tap on a skin not owned answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "engine/Painter.h"
#include "field/BlackBlock.h"
#include "scene/art/FieldDamageFlash.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "fx/HitFeedback.h"
#include "scene/MainScene.h"
#include "ui/MainScreenSettings.h"
#include "support/SceneFixture.h"
#include "ui/SettingsController.h"
#include "ui/UIController.h"

namespace {

class Settings : public test::SceneFixture {};

TEST_F(Settings, ReducedMotionTakesTheShakeAndFlashesAwayAndShortensTheTransitions) {
  prefs.SetString("Tutorial", "Success");
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    settings.SetString(sw::SettingsController::kReducedMotionKey, reduced ? "1" : "0");
    Build();
    Tap("startButton");
    // At 0.4 s a mask that needs 0.35 s is fully open at scale 4, while one that needs 0.7 s is
    // still growing, so one sample tells the two settings apart.
    Step(0.4);
    const sw::MainScreenSettings& menu = *sw::MainScreenSettings::instance;
    EXPECT_EQ(menu.CircleMaskTransform()->LocalScale().x == 4.0f, reduced) << "the mask opens in 0.7 s, or half that";
    EXPECT_FALSE(sw::GameCore::instance->isStartGame) << "the run begins at 0.7 s either way";
    Step(0.4);
    ASSERT_TRUE(sw::GameCore::instance->isStartGame);
    // A run starts under a shield, and this one is only about 0.1 s old. The shield is dropped so
    // that the hit costs a life and sets off the feedback.
    sw::GameCore::instance->isImmun = false;
    sw::GameCore::instance->DecreaseLives();
    Step(0.05);
    const sw::HitFeedback& fb = *sw::HitFeedback::instance;
    // Sampled 0.05 s after the hit, before the effects have died away. Comparing with !reduced
    // checks both directions: the effects must be present normally and absent with reduced motion.
    // Index 2 is the last of the three hearts, the first to be lost.
    EXPECT_EQ(fb.ShakeLeft() > 0, !reduced);
    EXPECT_EQ(fb.edgeFlash->color.a > 0, !reduced);
    EXPECT_EQ(fb.heartFlashes[2]->color.a > 0, !reduced);
    EXPECT_LT(sw::UIController::instance->redHeart[2]->color.a, 1.0f) << "the heart fades either way";
  }
}

// Keeps where each drawing landed on screen: the centre of its vertices.
class WhereDrawn : public eng::Canvas {
 public:
  std::vector<eng::Vec2> centres;
  int Width() const override { return test::GameScene::kWidth; }
  int Height() const override { return test::GameScene::kHeight; }
  eng::TextureId CreateTexture(int, int, const uint32_t*) override { return 1; }
  void Clear(eng::Color) override {}
  // Each call adds one entry, the mean of its vertices, so the number of entries is also the
  // number of drawings made.
  void DrawGeometry(eng::TextureId, const eng::Vertex* v, int nv, const int*, int) override {
    eng::Vec2 sum;
    for (int i = 0; i < nv; ++i) sum = sum + eng::Vec2{v[i].x, v[i].y};
    centres.push_back(sum * (1.0f / static_cast<float>(nv)));
  }
  eng::TextureId TextTexture(std::string_view, int, eng::TextSize*) override { return 0; }
  bool SavePng(const std::string&) override { return false; }
};

TEST_F(Settings, ReducedMotionHoldsAHitBlackBlocksRedFlashStill) {
  prefs.SetString("Tutorial", "Success");
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    settings.SetString(sw::SettingsController::kReducedMotionKey, reduced ? "1" : "0");
    Build();
    std::vector<sw::BlackBlock*> field, found;
    for (eng::GameObject* root : scene->Roots()) {
      root->GetComponentsInChildren(found, false);
      for (sw::BlackBlock* b : found) {
        const eng::Camera& cam = scene->MainCamera();
        // Keeps blocks whose centre is at least one unit inside the top and bottom edges of the
        // view; with a half height of 5.6 that means within 4.6 units of the camera's centre.
        if (std::fabs(b->gameObject()->Position().y - cam.center.y) < cam.halfHeight - 1) field.push_back(b);
      }
    }
    ASSERT_FALSE(field.empty()) << "the field starts with black blocks on screen";
    eng::GameObject* block = field.front()->gameObject();
    block->GetComponent<sw::BlackBlock>()->PlayAmim();
    WhereDrawn canvas;
    eng::Painter painter(canvas, scene->MainCamera());
    for (int frame = 0; frame < 4; ++frame) {
      Step(1.0 / 60);
      block->GetComponent<sw::FieldDamageFlash>()->Draw(painter);
    }
    // Four frames with one drawing each give four centres. This is an ASSERT because the loop
    // below reads the first entry, which would not exist if nothing had been drawn.
    ASSERT_EQ(canvas.centres.size(), 4u) << "the flash is drawn while the clip plays";
    bool moved = false;
    // Only sideways movement counts, and it has to exceed half a pixel from the first frame, so
    // rounding in the transform is not taken for a shake.
    for (const eng::Vec2 c : canvas.centres) moved = moved || std::fabs(c.x - canvas.centres[0].x) > 0.5f;
    EXPECT_EQ(moved, !reduced);
  }
}

TEST_F(Settings, ATouchPlayersHintSpeaksOfTapsOnly) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    // Each pass gets an empty store, so that its run counts as a first one and the hint shows
    // again; progress saved by the earlier pass cannot hide it.
    prefs = backend::MemoryPrefsStore{};
    system.touch = touch;
    Build();
    Tap("startButton");  // the first run: the hint shows
    ASSERT_TRUE(StepUntil([this] { return InRun(); }));
    EXPECT_TRUE(Find("tutorial")->ActiveSelf());
    EXPECT_EQ(sw::UIController::instance->tutorialKeys->ActiveSelf(), !touch);
    for (const char* line : {"hintGold", "hintShield", "hintSkull"}) EXPECT_TRUE(Find(line)->ActiveInHierarchy()) << line;
    // No empty line where the keys line would be: the rest moves up into its place.
    const float below = Find("tutorial")->Position().y - Find("hintHit")->Position().y;
    // With the keys line hidden, the hit line sits 0.55 below the hint's origin instead of 1.0, so
    // it has moved up by 0.45.
    EXPECT_NEAR(below, touch ? 0.55f : 1.0f, 1e-4f);
  }
}

TEST_F(Settings, ATapOnASkinNotOwnedAnswers) {
  Build();
  Tap("chestButton");
  ASSERT_TRUE(StepUntil([this] { return CollectionAtRest(); }));
  // Held as a copy, so it still has the resting text after the label changes.
  const std::string hint = Find("collectionHint")->GetComponent<eng::Text>()->text;
  Tap("skin5");  // only the first skin is owned at first
  // No frame is stepped between the tap and this check, so the answer has to appear within the
  // press itself.
  EXPECT_NE(Find("collectionHint")->GetComponent<eng::Text>()->text, hint);
  EXPECT_TRUE(sw::UIController::instance->LootBoxesMenuShown()) << "the collection stays open";
  // The answer is temporary: by 2.1 s the label must have gone back to the resting text on its
  // own, without another tap.
  Step(2.1);
  EXPECT_EQ(Find("collectionHint")->GetComponent<eng::Text>()->text, hint);
}

}  // namespace
