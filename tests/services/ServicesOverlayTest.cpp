// The services screens drawn over the game: each takes every touch while it is open, and the
// ones that can be closed close by their button.
#include "services/ServicesOverlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/GameObject.h"
#include "scene/MainScene.h"
#include "services/GPGSIds.h"
#include "ui/MenuSceneFixture.h"

namespace {

using sw::ServicesOverlay;

class Overlay : public test::MenuScene {
 protected:
  // Both lookups are dereferenced unchecked, so call this only while the overlay object can be
  // found.
  const ServicesOverlay& View() const { return *Find("ServicesOverlay")->GetComponent<ServicesOverlay>(); }
  std::string Open() { return sw::OpenOverlay(*scene); }
  // Find reaches only what is shown.
  bool LinkShown() const { return Find("linkDeviceButton") != nullptr; }
  // Nothing behind the screen answers: no run starts and the sound stays as it was.
  void ExpectMenuUntouched() {
    const bool sound = sw::GameCore::instance->Sound();
    Tap("startButton");
    Tap("soundButton");
    Frame();
    // The missing key stands for no run having started, so the prefs must not hold it before the
    // taps.
    EXPECT_FALSE(prefs.HasKey("Tutorial"));
    EXPECT_EQ(sw::GameCore::instance->Sound(), sound);
  }
};

TEST_F(Overlay, EachScreenTakesEveryTouchWhileItIsOpen) {
  const struct {
    const char* button;
    const char* name;
  } cases[] = {{"achievementsButton", "achievements"}, {"leaderboardButton", "leaderboard"}, {"shareButton", "share"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Prefs outlive the scene, so a key saved in one pass would carry into the next and upset the
    // Tutorial check.
    prefs = backend::MemoryPrefsStore{};
    Build();
    Tap(c.button);
    Frame();
    EXPECT_EQ(Open(), c.name);
    ExpectMenuUntouched();
    Tap("closeOverlay");
    EXPECT_EQ(Open(), "");
    // GameScene::Tap returns false when the target cannot be found, which shows that the close
    // button went with the screen.
    EXPECT_FALSE(GameScene::Tap("closeOverlay"));
    // The sound button that did nothing under the overlay now flips the setting, so the earlier
    // check did not pass merely because the button was dead.
    const bool sound = sw::GameCore::instance->Sound();
    Tap("soundButton");
    EXPECT_NE(sw::GameCore::instance->Sound(), sound);
    // The scene goes before the next pass replaces the prefs it was built over, so nothing done in
    // its teardown can land in the fresh store.
    scene.reset();
  }
}

// The video has no close button: it plays to its end, then rewards once and goes.
TEST_F(Overlay, TheVideoHoldsTheScreenUntilItEndsThenRewardsOnce) {
  ads.loaded = true;
  Build();
  Tap("videoButton");
  Frame();
  ASSERT_EQ(ads.shows, 1);
  EXPECT_EQ(Open(), "video");
  // The 3 is the double's fixed remaining time, which does not run down as frames pass.
  EXPECT_EQ(View().Countdown(), "3");
  EXPECT_FALSE(GameScene::Tap("closeOverlay"));
  ExpectMenuUntouched();
  // Clears the showing flag, then raises the reward and the close; the frame after it lets the
  // overlay follow.
  ads.EndVideo();
  Frame();
  EXPECT_EQ(Open(), "");
  EXPECT_EQ(sw::GameCore::instance->money, 420);
  // The saved JSON must hold the same balance as memory, so the reward is already stored one frame
  // after the video ends.
  EXPECT_EQ(sw::Save::FromJson(prefs.GetString("SV"))->money, 420);
}

TEST_F(Overlay, TheShareNoticeGoesByItself) {
  Build();
  Tap("shareButton");
  Frame();
  // Stops 0.1 s short of the limit, and the second run ends 0.1 s past it, so the notice is
  // checked on both sides.
  Run(ServicesOverlay::kShareNoticeSeconds - 0.1);
  EXPECT_EQ(Open(), "share");
  Run(0.2);
  EXPECT_EQ(Open(), "");
}

TEST_F(Overlay, AchievementsShowProgressTowardTheirTotalsAndLockedOrUnlocked) {
  // Counted achievements hold steps, not percent: 120 of 250 gives a bar of 0.48, and 61 of 50 is
  // capped to "50 / 50" and a full bar. Ids left out of the map read as 0.
  GameScene::games.progress = {{sw::GPGSIds::achievement_score_2k_points, 100},
                               {sw::GPGSIds::achievement_break_250_white_blocks, 120},
                               {sw::GPGSIds::achievement_break_50_debuff_blocks, 61}};
  Build();
  Tap("achievementsButton");
  Frame();
  const auto& rows = View().Rows();
  ASSERT_EQ(rows.size(), 9u);
  // A progress of -1 marks a row without a step count, whose detail is just Unlocked or Locked.
  const struct {
    int row;
    bool unlocked;
    const char* detail;
    float progress;
  } expect[] = {{0, true, "Unlocked", -1},  {1, false, "120 / 250", 0.48f}, {2, true, "50 / 50", 1},
                {3, false, "0 / 50", 0},    {5, false, "Locked", -1}};
  for (const auto& e : expect) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(rows[e.row].unlocked, e.unlocked);
    EXPECT_EQ(rows[e.row].detail, e.detail);
    EXPECT_FLOAT_EQ(rows[e.row].progress, e.progress);
    EXPECT_FALSE(rows[e.row].title.empty());
  }
}

TEST_F(Overlay, TheLeaderboardListsTheServicesScoresInItsOrder) {
  GameScene::games.scores = {{2310, "2026-12-22"}, {1235, "2026-12-21"}};
  Build();
  Tap("leaderboardButton");
  Frame();
  const auto& rows = View().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "2310");
  EXPECT_EQ(rows[0].detail, "2026-12-22");
  EXPECT_EQ(rows[1].title, "1235");
}

// With a server behind the service the screen says plainly where it stands, and follows it
// while open: boards and words change as answers arrive.
TEST_F(Overlay, TheLeaderboardSaysWhereTheConnectionStands) {
  using S = eng::OnlineBoards::Status;
  GameScene::games.scores = {{720, "2026-12-25"}, {410, "2026-12-24"}};
  eng::OnlineBoards& online = GameScene::games.online;
  online.status = S::SigningIn;
  Build();
  Tap("leaderboardButton");
  Frame();
  ASSERT_NE(View().Online(), nullptr);
  EXPECT_EQ(View().StatusLine(), "Signing in…");
  // The local scores are listed even while sign-in is still under way.
  EXPECT_EQ(View().DeviceLine(), "On this device: 720 · 410");
  EXPECT_FALSE(LinkShown());

  // Only hours and minutes of the sync time are shown, so 07:40:12 reads 07:40. A waiting count of
  // 0 and an empty sync time each drop their part of the line, and the link button shows only in
  // the online step.
  const struct {
    S status;
    int waiting;
    const char* sync;
    const char* line;
    bool link;
  } steps[] = {
      {S::Online, 0, "2026-12-25T07:40:12Z", "Signed in as Kuro · synced 07:40 UTC", true},
      {S::Offline, 2, "2026-12-25T07:40:12Z", "Offline · 2 to send · synced 07:40 UTC", false},
      {S::Offline, 0, "", "Offline", false},
  };
  for (const auto& step : steps) {
    online.status = step.status;
    online.name = "Kuro";
    online.waiting = step.waiting;
    online.lastSync = step.sync;
    Frame();
    EXPECT_EQ(View().StatusLine(), step.line);
    EXPECT_EQ(LinkShown(), step.link) << step.line;
  }
  // The last step left the service offline, where the link button is hidden, so it must be online
  // again before the tap.
  online.status = S::Online;
  Frame();
  Tap("linkDeviceButton");
  EXPECT_EQ(GameScene::games.linkCodesAsked, 1);
  // The double only counts the request, so the test supplies the code itself as the server's
  // answer.
  online.linkCode = "ABCD-1234";
  Frame();
  EXPECT_FALSE(LinkShown()) << "the code shows in the button's place";
}

TEST_F(Overlay, WithNoServerTheLeaderboardIsTheLocalOne) {
  Build();
  Tap("leaderboardButton");
  Frame();
  // The double always returns its boards, so the null here comes from the view treating the
  // default Off status as no server.
  EXPECT_EQ(View().Online(), nullptr);
  EXPECT_FALSE(LinkShown());
}

}  // namespace
