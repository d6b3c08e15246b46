/*
 * Drives a built menu scene with taps, pointer events and frames, then checks what UIController
 * shows and what reaches the stored preferences and the games service. Each test calls Build
 * before it reads UIController::instance. Tests that loop over screen widths or languages build a
 * new scene for each case and drop it at the end of the pass.
 */
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "fx/AudioController.h"
#include "scene/MainScene.h"
#include "ui/MenuSceneFixture.h"

namespace {

using sw::UIController;

class Menu : public test::MenuScene {
 protected:
  // A failed ASSERT here returns from this helper only, so the calling test carries on after it.
  void FinishRun() {
    UIController::instance->CloseBackground();
    // The run itself goes on (only the menu came back), so the screen never reads as the menu.
    ASSERT_TRUE(RunUntil([this] { return sw::MenuAtRest(*scene); }));
  }
};

TEST_F(Menu, FirstPressStoresTheTutorialKeyAndShowsTheHintLaterPressesDoNot) {
  Build();
  eng::GameObject* hint = UIController::instance->tutorial;
  EXPECT_FALSE(hint->ActiveSelf());
  Tap("startButton");
  EXPECT_EQ(prefs.GetString("Tutorial"), "Success");
  EXPECT_TRUE(hint->ActiveSelf());
  ASSERT_TRUE(RunUntil([this] { return InRun(); }));
  hint->SetActive(false);  // as the first throw does
  FinishRun();
  Tap("startButton");
  EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(Menu, AHintNeverThrownPastLeavesWithTheRun) {
  Build();
  Tap("startButton");
  ASSERT_TRUE(RunUntil([this] { return InRun(); }));
  ASSERT_TRUE(UIController::instance->tutorial->ActiveSelf());
  // No frame runs between this call and the check, so the hint has to be hidden within the call
  // itself.
  UIController::instance->CloseBackground();
  EXPECT_FALSE(UIController::instance->tutorial->ActiveSelf()) << "not drawn over the menu coming back";
}

TEST_F(Menu, StartingARunMakesEveryHeartOpaqueAgain) {
  Build();
  const float alphas[] = {0.0f, 0.3f, 1.0f};
  for (int i = 0; i < 3; ++i) UIController::instance->redHeart[i]->color.a = alphas[i];
  // Taken after the alphas were changed, which does no harm because WithAlpha replaces the alpha.
  // The check also requires the three hearts to share one colour.
  const eng::Color rgb = UIController::instance->redHeart[0]->color;
  Tap("startButton");
  for (const eng::Image* heart : UIController::instance->redHeart) {
    EXPECT_EQ(heart->color, rgb.WithAlpha(1));
  }
}

TEST_F(Menu, ScoreFontFollowsTheScreenWidth) {
  const struct {
    // The sizes follow 200 * width / 1080, rounded up: 720 gives 133.3 and so 134, where rounding
    // to nearest would give 133.
    int width, fontSize;
  } cases[] = {{1080, 200}, {720, 134}, {1440, 267}, {540, 100}};
  for (const auto& c : cases) {
    Build(c.width, c.width * 2);
    EXPECT_EQ(UIController::instance->scoreStartText->fontSize, c.fontSize) << c.width;
    scene.reset();
  }
}

TEST_F(Menu, SocialIconFollowsTheSystemLanguage) {
  const struct {
    const char* lang;
    bool russian;
  } cases[] = {{"ru", true}, {"uk", true}, {"be", true}, {"en", false}, {"de", false}, {"", false}};
  for (const auto& c : cases) {
    system.language = c.lang;
    Build();
    const UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.isRussian, c.russian) << c.lang;
    EXPECT_EQ(ui.socialsSprite->sprite, c.russian ? ui.vkontakteIcon : ui.facebookIcon) << c.lang;
    scene.reset();
  }
}

TEST_F(Menu, GamesServiceButtonsOpenItsScreens) {
  Build();
  Tap("achievementsButton");
  Tap("leaderboardButton");
  // Comparing the whole list also fails on a repeated call or a wrong order.
  EXPECT_EQ(games.calls, (std::vector<std::string>{"achievements UI", "leaderboard UI"}));
}

TEST_F(Menu, SoundButtonFlipsEverySourceAndTheIconAndStoresTheSetting) {
  Build();
  Frame();
  sw::GameCore* core = sw::GameCore::instance;
  ASSERT_NE(core, nullptr);
  const sw::AudioController& audio = *sw::AudioController::instance;
  // Three presses cover both directions whichever setting the scene starts with.
  for (int press = 0; press < 3; ++press) {
    const bool before = core->Sound();
    Tap("soundButton");
    SCOPED_TRACE(press);
    EXPECT_EQ(core->Sound(), !before);
    // Mute is the opposite of Sound, so after the flip it equals the old sound setting.
    for (const eng::AudioSource* s : audio.allAudio) EXPECT_EQ(s->Mute(), before);
    EXPECT_EQ(UIController::instance->musicButtonImage->sprite, before ? audio.spriteOff : audio.spriteOn);
    const auto stored = sw::Save::FromJson(prefs.GetString("SV"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->sound, !before);
  }
}

TEST_F(Menu, PressedButtonGrowsAndDraggingOffRestoresItAtOnce) {
  Build();
  eng::GameObject* button = Find("shareButton");
  eng::Vec2 pixel;
  ASSERT_TRUE(sw::FindTapTarget(*scene, "shareButton", &pixel));
  scene->PointerDown(pixel);
  EXPECT_EQ(button->LocalScale(), (eng::Vec3{1.1f, 1.1f, 1.1f}));
  // Moving 200 pixels right leaves the button while the pointer is still down. No frame is run, so
  // the scale must return inside PointerMove, and the later release must not change it.
  scene->PointerMove({pixel.x + 200, pixel.y});
  EXPECT_EQ(button->LocalScale(), (eng::Vec3{1, 1, 1}));
  scene->PointerUp({pixel.x + 200, pixel.y});
  EXPECT_EQ(button->LocalScale(), (eng::Vec3{1, 1, 1}));
}

}  // namespace
