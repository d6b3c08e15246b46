#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "services/ADS.h"
#include "support/SceneFixture.h"

namespace {

using sw::ADS;
using sw::GameCore;

class ADSTest : public test::SceneFixture {
 protected:
  // Reads the saved state and not the live values, so it shows what a restart would find. A valid
  // save must already be stored under "SV".
  sw::Save Stored() const { return *sw::Save::FromJson(prefs.GetString("SV")); }
  // Leaves the app just past the sign-in attempt, the point from which a press counts.
  void SignedIn() {
    Build();
    Step(0.1);
    ASSERT_TRUE(ADS::instance->videoAdsBool);
  }
};

TEST_F(ADSTest, InitialisesTheNetworkAndLoadsAVideo) {
  Build();
  EXPECT_EQ(ads.appId, ADS::kAppId);
  ASSERT_EQ(ads.loads.size(), 1u);
  EXPECT_EQ(ads.loads[0], ADS::kRewardedVideoId);
  // Closing a video requests the next one, so the number of loads goes from one to two.
  ads.RaiseClosed();
  EXPECT_EQ(ads.loads.size(), 2u);
}

// Stored at once: closing the app before the next cooldown step keeps them.
TEST_F(ADSTest, RewardGrantsTwentyCoinsAndStoresThem) {
  Build();
  Step(0.1);
  ads.RaiseRewarded();
  EXPECT_EQ(GameCore::instance->money, 420);
  EXPECT_EQ(Stored().money, 420);
}

TEST_F(ADSTest, BeforeSignInTheButtonOnlyStores) {
  games.signInEnds = false;
  Build();
  Step(0.1);
  // Counted from here because starting the app may write as well; only the press itself is to be
  // measured.
  const int writes = prefs.Writes();
  ADS::instance->ShowVideoAds();
  EXPECT_EQ(GameCore::showVideoADSCount, 0);
  EXPECT_EQ(prefs.Writes(), writes + 1);
  EXPECT_EQ(ads.shows, 0);
}

TEST_F(ADSTest, AVideoLocksTheOfferFor125Seconds) {
  struct Case {
    bool loaded;
    int shows;
  };
  // Without a loaded video nothing is shown, yet the press still starts the full cooldown.
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    // The second case needs a fresh start: the first one's save would be loaded again, and its
    // "AdsTimer is END" line would make the check for a missing line fail.
    prefs = backend::MemoryPrefsStore{};
    log = test::MemoryLog{};
    ads.shows = 0;
    ads.loaded = c.loaded;
    SignedIn();
    ADS::instance->ShowVideoAds();
    EXPECT_EQ(ads.shows, c.shows);
    EXPECT_EQ(GameCore::showVideoADSCount, 1);
    EXPECT_EQ(Stored().showVideoADSCount, 1);
    // 124.9 and then 0.2 seconds close in on the end at 125 from both sides.
    Step(124.9);
    EXPECT_EQ(GameCore::showVideoADSCount, 1);
    EXPECT_FALSE(log.HasInfo("AdsTimer is END"));
    Step(0.2);
    EXPECT_EQ(GameCore::showVideoADSCount, 0);
    EXPECT_EQ(ADS::instance->adsTimer, 0.0f);
    EXPECT_TRUE(log.HasInfo("AdsTimer is END"));
    EXPECT_EQ(Stored().showVideoADSCount, 0);
  }
}

// The scene gives the button no caption, picture, fill or animation; these stand in for them.
TEST_F(ADSTest, TheCooldownShowsItsProgressAndStoresAtEveryStep) {
  SignedIn();
  ADS* ads = ADS::instance;
  eng::GameObject* button = scene->CreateObject("video button");
  ads->videoAnimator = button->AddComponent<eng::Animator>();
  ads->cooldownImage = button->AddComponent<eng::Image>();
  ads->textReward = scene->CreateObject("caption", button);
  ads->imageReward = scene->CreateObject("picture", button);
  ads->ShowVideoAds();
  struct Row {
    double at;  // seconds since the press
    float left, fill;
    bool locked;
    int stores;  // since the previous row
  };
  // Each row follows from the five-second steps. At 30.1 the timer has taken six of them: 120 - 30
  // = 90 left and 30 / 120 = 0.25 filled, with five stores since the row at 5.1. From there to
  // 120.1 come 18 more, and the closing step at 125 alone stores three times.
  const Row rows[] = {{0.1, 120, 0, true, 0},       {5.1, 115, 5.0f / 120, true, 1},
                      {30.1, 90, 30.0f / 120, true, 5}, {120.1, 0, 1, true, 18},
                      {125.1, 0, 1, false, 3}};
  double now = 0;
  for (const Row& r : rows) {
    const int writes = prefs.Writes();
    // Rows give times since the press, so only the difference from the previous row is stepped.
    Step(r.at - now);
    now = r.at;
    EXPECT_EQ(ads->adsTimer, r.left) << "at " << r.at;
    EXPECT_FLOAT_EQ(ads->cooldownImage->fillAmount, r.fill) << "at " << r.at;
    EXPECT_EQ(ads->videoAnimator->GetBool("isStop"), r.locked) << "at " << r.at;
    EXPECT_EQ(ads->textReward->ActiveSelf(), !r.locked) << "at " << r.at;
    EXPECT_EQ(ads->imageReward->ActiveSelf(), !r.locked) << "at " << r.at;
    EXPECT_EQ(prefs.Writes() - writes, r.stores) << "at " << r.at;
  }
}

TEST_F(ADSTest, PressingDuringTheCooldownOnlyStores) {
  SignedIn();
  ADS::instance->ShowVideoAds();
  Step(7);
  const int writes = prefs.Writes();
  ADS::instance->ShowVideoAds();
  EXPECT_EQ(prefs.Writes(), writes + 1);
  // Seven seconds hold one full step, 120 - 5 = 115; the second press has not set the timer back
  // to 120.
  EXPECT_EQ(ADS::instance->adsTimer, 115.0f);
  Step(120.0 - 7 + 5.2);  // one cooldown only: it still ends 125 s after the first press
  EXPECT_EQ(GameCore::showVideoADSCount, 0);
}

TEST_F(ADSTest, ACooldownSurvivesARestart) {
  SignedIn();
  ADS::instance->ShowVideoAds();
  Step(32);
  // Six steps fit into 32 seconds, so 90 is stored; the two seconds since the last step are not
  // part of it.
  EXPECT_EQ(Stored().AdsTimder, 90.0f);
  games.signInEnds = false;
  Build();  // the app is closed and opened again
  EXPECT_EQ(ADS::instance->adsTimer, 90.0f);
  Step(10);  // frozen until the sign-in attempt ends
  EXPECT_EQ(ADS::instance->adsTimer, 90.0f);
  games.signInEnds = true;
  // From 90 it takes 18 steps to reach 0 and one more to reopen, 95 seconds in all; 94.9 falls
  // just short of that.
  Step(94.9);
  EXPECT_EQ(GameCore::showVideoADSCount, 1);
  Step(0.2);
  EXPECT_EQ(GameCore::showVideoADSCount, 0);
}

// A stored cooldown resumes whenever its count is above 0, from its time clamped to 0..120: one
// stored in its last step still runs that step, and a damaged 1e30 counts down from 120.
TEST_F(ADSTest, AStoredCooldownResumesFromItsCountWithItsTimeClamped) {
  // The reopening time is the clamped time plus the closing step of 5: 90 gives 95, 0 and -40 give
  // 5, and 1e30 is cut to 120 and gives 125.
  const struct {
    float stored;
    float resumed;
    double reopensAfter;  // seconds after the sign-in
  } cases[] = {{90, 90, 95}, {0, 0, 5}, {1e30f, 120, 125}, {-40, 0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    sw::Save sv;
    sv.showVideoADSCount = 1;
    sv.AdsTimder = c.stored;
    prefs = backend::MemoryPrefsStore{};
    prefs.SetString("Tutorial", "Success");
    prefs.SetString("SV", sv.ToJson());
    log = test::MemoryLog{};
    games.signInEnds = false;
    Build();
    Step(1);
    // The button is already locked while the sign-in attempt still runs, although the countdown
    // has not begun to move.
    EXPECT_TRUE(ADS::instance->videoAnimator->GetBool("isStop"));
    games.signInEnds = true;
    // One short frame is enough to end the attempt but far less than a five-second step, so the
    // timer still shows the value it resumed from.
    Step(1.0 / 120);  // the attempt ends
    EXPECT_EQ(ADS::instance->adsTimer, c.resumed);
    Step(c.reopensAfter - 0.1);
    EXPECT_EQ(GameCore::showVideoADSCount, 1);
    Step(0.2);
    EXPECT_EQ(GameCore::showVideoADSCount, 0);
    EXPECT_TRUE(log.HasInfo("AdsTimer is END"));
    EXPECT_FALSE(ADS::instance->videoAnimator->GetBool("isStop"));
  }
}

}  // namespace
