// What a hit and a lost life show: chips in the block's colour, a "+8" that rises and goes, a
// coin that flies to the coin label for a gold block; a short shake of the view that ends
// exactly where it began, and a flash of the heart that goes.
#include "fx/HitFeedback.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "field/ColorBlocks.h"
#include "fx/HapticFeedback.h"
#include "throwing/ThrowSceneFixture.h"
#include "ui/SettingsController.h"

namespace test {
namespace {

class Feedback : public ThrowSceneTest {
 protected:
  sw::HitFeedback* fb = nullptr;
  void SetUp() override {
    ThrowSceneTest::SetUp();
    sw::BuildFeedback(*scene, sw::SceneOptions{});
    scene->CreateObject("Settings")->AddComponent<sw::SettingsController>();
  }
  void BeginFeedback() {
    Begin();
    fb = sw::HitFeedback::instance;
    ASSERT_NE(fb, nullptr);
    core->isStartGame = true;
  }
  int CoinsFlying() const {
    int n = 0;
    for (const eng::GameObject* coin : fb->coins) n += coin->ActiveSelf() ? 1 : 0;
    return n;
  }
  const eng::Text* ShownPopup() const {
    for (const eng::Text* p : fb->popups)
      if (p->color.a > 0) return p;
    return nullptr;
  }
};

TEST_F(Feedback, ABreakShowsChipsInTheBlocksColourAScoreAndForGoldACoinThatFlies) {
  struct Case {
    sw::TypeBlock type;
    eng::Color colour;
    int coins;
  };
  const Case cases[] = {{sw::TypeBlock::WhiteBlock, eng::Color::Rgba8(246, 238, 218), 0},
                        {sw::TypeBlock::GoldBlock, eng::Color::Rgba8(255, 190, 46), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TearDown();
    SetUp();
    BeginFeedback();
    auto* block = AddBlock<sw::ColorBlocks>("ColorBlock", {1.5f, SpawnAt().y + 0.3f});
    block->type = c.type;
    block->SetColor(c.colour);
    launcher->ClickRight();
    Step(12);
    ASSERT_EQ(core->score, 8);
    int chips = 0;
    for (const eng::ParticleSystem* ps : fb->chips) {
      if (ps->AliveCount() == 0) continue;
      chips += ps->AliveCount();
      EXPECT_EQ(ps->colorStart, c.colour);
    }
    EXPECT_GT(chips, 5);
    const eng::Text* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text, "+8");
    EXPECT_LT(popup->gameObject()->Position().x, 1.0f) << "inside the block's edge";
    EXPECT_EQ(CoinsFlying(), c.coins);
    StepSeconds(sw::HitFeedback::kPopupSeconds);
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_EQ(CoinsFlying(), 0);
  }
}

TEST_F(Feedback, ALostLifeShakesTheViewBrieflyAndFlashesItsHeart) {
  BeginFeedback();
  core->isImmun = false;
  core->DecreaseLives();  // heart 2 goes
  eng::Image* flash = fb->heartFlashes[2];
  EXPECT_FLOAT_EQ(flash->color.a, 1.0f);
  EXPECT_FLOAT_EQ(fb->heartFlashes[0]->color.a, 0.0f);
  Step(4);
  const eng::Vec2 during = scene->MainCamera().drawOffset;
  EXPECT_GT(std::fabs(during.x) + std::fabs(during.y), 0.005f);
  EXPECT_LE(during.Length(), sw::HitFeedback::kShakeSize * 1.2f);
  StepSeconds(0.5);
  EXPECT_EQ(scene->MainCamera().drawOffset, (eng::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
  EXPECT_GT(flash->gameObject()->LocalScale().x, 1.5f) << "it swelled as it faded";
}

// A score is a light, short pulse and a lost life a strong, long one; the vibration setting
// turns both off, and a restart of the game keeps it.
TEST_F(Feedback, HitsAndLostLivesPulseUnlessTheSettingIsOff) {
  BeginFeedback();
  EXPECT_TRUE(sw::HapticFeedback::Wanted()) << "on when nothing is stored";
  auto* block = AddBlock<sw::ColorBlocks>("ColorBlock", {1.5f, SpawnAt().y + 0.3f});
  block->type = sw::TypeBlock::WhiteBlock;
  launcher->ClickRight();
  Step(12);
  ASSERT_EQ(core->score, 8);
  ASSERT_EQ(haptics.Played(), 1);
  EXPECT_EQ(haptics.Last().back().ms, sw::HapticFeedback::kHit.ms);
  core->isImmun = false;
  core->DecreaseLives();
  ASSERT_EQ(haptics.Played(), 2);
  const eng::Haptics::Pulse life = haptics.Last().back();
  EXPECT_GT(life.ms, sw::HapticFeedback::kHit.ms);
  EXPECT_GT(life.strength, sw::HapticFeedback::kHit.strength);

  sw::SettingsController::instance->SetVibration(false);
  TearDown();
  SetUp();
  BeginFeedback();
  EXPECT_FALSE(sw::HapticFeedback::Wanted()) << "the setting outlives the scene";
  core->isImmun = false;
  core->DecreaseLives();
  EXPECT_EQ(haptics.Played(), 2) << "nothing is felt with the setting off";
}

}  // namespace
}  // namespace test
