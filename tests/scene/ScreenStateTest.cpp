// The one screen state that keys and pad buttons are read against, through a player's path:
// menu, a run and its pause, the way back, the collection's two pages, a services screen, the
// settings.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameCore.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"

namespace {

using sw::Screen;

class ScreenState : public test::SceneFixture {
 protected:
  void SetUp() override {
    games.signInResult = false;
    games.signInAtOnce = true;
    prefs.SetString("Tutorial", "Success");
    Build();
    Frame(1.0f / 120);
  }
  Screen Shown() { return sw::ShownScreen(*scene); }
};

TEST_F(ScreenState, FollowsThePlayerThroughTheMenusAndARun) {
  struct Step {
    const char* what;
    std::function<void()> act;
    Screen moving;  // right after the act
    Screen settled;  // once the screen has come to rest
  };
  const Step path[] = {
      {"start", [this] { Tap("startButton"); }, Screen::MenuMoving, Screen::Run},
      {"pause", [this] { sw::TogglePause(*scene); }, Screen::Paused, Screen::Paused},
      // The 3-2-1 runs with the clock still stopped: paused until it ends.
      {"resume", [this] { sw::TogglePause(*scene); }, Screen::Paused, Screen::Run},
      {"lose", [] { sw::GameCore::instance->LoseGame(); }, Screen::MenuMoving, Screen::Menu},
      {"chest", [this] { Tap("chestButton"); }, Screen::StarsPage, Screen::StarsPage},
      {"trails tab", [this] { Tap("leftPage"); }, Screen::TailsPage, Screen::TailsPage},
      {"close", [this] { Tap("closeLootBoxMenu"); }, Screen::TailsPage, Screen::Menu},
      {"achievements", [this] { Tap("achievementsButton"); }, Screen::Overlay, Screen::Overlay},
      {"close overlay", [this] { Tap("closeOverlay"); }, Screen::Menu, Screen::Menu},
      {"settings", [this] { Tap("settingsButton"); }, Screen::Settings, Screen::Settings},
      {"close settings", [this] { Tap("closeSettings"); }, Screen::Menu, Screen::Menu},
  };
  EXPECT_EQ(Shown(), Screen::Menu);
  for (const Step& s : path) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Shown(), s.moving);
    // At rest: the screen reads as expected and nothing on it slides any more.
    EXPECT_TRUE(StepUntil([&] { return Shown() == s.settled && scene->Tweens().ActiveCount() == 0; }, 3.0))
        << static_cast<int>(Shown());
  }
}

}  // namespace
