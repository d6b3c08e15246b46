// What the player's settings change in play: reduced motion takes the shake, the flashes and the
// swells away and shortens the menu's transitions; a touch player's first hint speaks of taps
// only; a tap on a skin not owned answers.
#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "fx/HitFeedback.h"
#include "scene/MainScene.h"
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
    Step(0.4);
    EXPECT_EQ(sw::GameCore::instance->isStartGame, reduced) << "the opening takes 0.7 s, or half that";
    Step(0.4);
    ASSERT_TRUE(sw::GameCore::instance->isStartGame);
    sw::GameCore::instance->isImmun = false;
    sw::GameCore::instance->DecreaseLives();
    Step(0.05);
    const sw::HitFeedback& fb = *sw::HitFeedback::instance;
    EXPECT_EQ(fb.ShakeLeft() > 0, !reduced);
    EXPECT_EQ(fb.edgeFlash->color.a > 0, !reduced);
    EXPECT_EQ(fb.heartFlashes[2]->color.a > 0, !reduced);
    EXPECT_LT(sw::UIController::instance->redHeart[2]->color.a, 1.0f) << "the heart fades either way";
  }
}

TEST_F(Settings, ATouchPlayersHintSpeaksOfTapsOnly) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    prefs = backend::MemoryPrefsStore{};
    system.touch = touch;
    Build();
    Tap("startButton");  // the first run: the hint shows
    Step(1.0);
    EXPECT_TRUE(Find("tutorial")->ActiveSelf());
    EXPECT_EQ(sw::UIController::instance->tutorialKeys->ActiveSelf(), !touch);
    for (const char* line : {"hintGold", "hintShield", "hintSkull"}) EXPECT_TRUE(Find(line)->ActiveInHierarchy()) << line;
  }
}

TEST_F(Settings, ATapOnASkinNotOwnedAnswers) {
  Build();
  Tap("chestButton");
  Step(1.2);
  const std::string hint = Find("collectionHint")->GetComponent<eng::Text>()->text;
  Tap("skin5");  // only the first skin is owned at first
  EXPECT_NE(Find("collectionHint")->GetComponent<eng::Text>()->text, hint);
  EXPECT_TRUE(sw::UIController::instance->LootBoxesMenuShown()) << "the collection stays open";
  Step(2.1);
  EXPECT_EQ(Find("collectionHint")->GetComponent<eng::Text>()->text, hint);
}

}  // namespace
