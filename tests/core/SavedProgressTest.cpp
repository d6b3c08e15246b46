/*
 * Checks how the progress record under the prefs key "SV" survives a start of the game. Apart from
 * the first launch, a test puts a record or a damaged text in prefs before Build(), then compares
 * the live values in GameCore and ADS, and often the number of lines in log.errors. Where a step
 * follows, Stored() parses the record back to show what is kept. Tests that loop over cases
 * replace prefs and log before each Build(), so no error count carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameCore.h"
#include "core/Save.h"
#include "services/ADS.h"
#include "support/SceneFixture.h"

namespace {

using sw::GameCore;
using sw::Save;

class SavedProgressTest : public test::SceneFixture {
 protected:
  // Parses the record now in prefs. An unreadable one fails the calling test but still yields a
  // default Save, so the checks after it run instead of reading an empty optional.
  Save Stored() const {
    const std::optional<Save> s = Save::FromJson(prefs.GetString("SV"));
    EXPECT_TRUE(s) << prefs.GetString("SV");
    return s.value_or(Save{});
  }
};

TEST_F(SavedProgressTest, FirstLaunchStoresTheStartingRecord) {
  Build();
  Step(0.1);
  const Save s = Stored();
  EXPECT_EQ(s.money, 400);
  EXPECT_TRUE(s.sound);
  EXPECT_TRUE(s.isActiveSprite[0]);
  EXPECT_TRUE(s.isActiveTail[0]);
  EXPECT_TRUE(log.errors.empty());
  // Every store, the very first included, holds the game's state: a crash right after the
  // first one must not leave a record of 0 coins and no sound.
  const std::vector<std::string> stores = prefs.History("SV");
  // With no stores at all the loop below would pass without checking anything.
  ASSERT_FALSE(stores.empty());
  for (const std::string& text : stores) {
    const std::optional<Save> each = Save::FromJson(text);
    ASSERT_TRUE(each) << text;
    EXPECT_EQ(each->money, 400) << text;
    EXPECT_TRUE(each->sound) << text;
    EXPECT_TRUE(each->isActiveSprite[0]) << text;
  }
}

TEST_F(SavedProgressTest, RestartRestoresTheRecord) {
  Save s;
  s.bestScore = 1234.5f;
  s.money = 77;
  s.indexSprite = 0;
  s.indexTail = 0;
  s.showVideoADSCount = 1;
  s.AdsTimder = 90;
  s.isActiveSprite[0] = true;
  s.isActiveTail[0] = true;
  s.sound = false;
  prefs.SetString("SV", s.ToJson());
  games.signInEnds = false;  // keeps the stored cooldown frozen
  Build();
  const GameCore* core = GameCore::instance;
  EXPECT_FLOAT_EQ(core->bestScore, 1234.5f);
  EXPECT_EQ(core->money, 77);
  EXPECT_FALSE(core->sound);
  EXPECT_EQ(GameCore::showVideoADSCount, 1);
  EXPECT_FLOAT_EQ(sw::ADS::instance->adsTimer, 90.0f);
  Step(0.1);
  EXPECT_EQ(Stored().money, 77);
  EXPECT_FLOAT_EQ(Stored().AdsTimder, 90.0f);
}

TEST_F(SavedProgressTest, UnreadableRecordLeavesAFreshOne) {
  // Balanced brackets 100000 deep: a parser recursing once per level could exhaust the stack
  // before rejecting the text. The last case puts 50000 levels inside an object member, where a
  // check of the outermost type alone passes.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string cases[] = {"{\"bestScore\":", "garbage", "[]", "{\"bestScore\":NaN}", deep,
                               "{\"SV\":" + std::string(50000, '[') + "1" + std::string(50000, ']') + "}"};
  for (const std::string& bad : cases) {
    prefs = backend::MemoryPrefsStore{};
    log = test::MemoryLog{};
    prefs.SetString("SV", bad);
    Build();
    const std::string shown = bad.substr(0, 40);
    const GameCore* core = GameCore::instance;
    EXPECT_EQ(core->money, 400) << shown;
    EXPECT_TRUE(core->sound) << shown;
    EXPECT_EQ(core->bestScore, 0.0f) << shown;
    // One damaged record gives one line, not one for each member that falls back.
    EXPECT_EQ(log.errors.size(), 1u) << shown;
    Step(0.1);
    EXPECT_EQ(Stored().money, 400) << shown;
    EXPECT_TRUE(Stored().isActiveTail[0]) << shown;
  }
}

// A member that is present and valid is kept; a missing or invalid one takes its first-launch
// value; a value outside what play can produce is clamped into range. Each damage with one
// error line; a missing member is no damage.
TEST_F(SavedProgressTest, RecordIsRecoveredMemberByMember) {
  Save good;
  good.bestScore = 812.5f;
  good.money = 77;
  good.indexSprite = 3;
  good.indexTail = 2;
  good.AdsTimder = 60;
  good.isActiveSprite = {true, false, false, true, false, false, false, false, false};
  good.isActiveTail = {true, false, true, false, false, false, false, false, false};
  const std::string text = good.ToJson();
  // Swaps the first occurrence only. The text must match ToJson() exactly, such as 60.0 for a
  // timer of 60: when find() misses, replace() throws std::out_of_range.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    std::string text;
    float bestScore;
    int money;
    bool sound;
    float adsTimer;
    int videoCount;
    bool sprite3;
    std::size_t errors = 1;
  };
  // 400.0 counts as damage to money although its value equals the fallback; only the error line
  // tells the two apart. Dropping one false leaves eight flags, and sprite 3 is no longer owned.
  // 1e39 exceeds the largest float, about 3.4e38, and the best score falls to 0, while 3.4e38
  // still fits and the timer is clamped to 120.
  const Case cases[] = {
      {with("\"money\":77", "\"money\":400.0"), 812.5f, 400, false, 60, 0, true},
      {with(",\"sound\":false", ""), 812.5f, 77, true, 60, 0, true, 0},  // stored before the member existed
      {with("[true,false,false,true,", "[true,false,true,"), 812.5f, 77, false, 60, 0, false},
      {with("\"money\":77", "\"money\":-5"), 812.5f, 0, false, 60, 0, true},
      {with("\"bestScore\":812.5", "\"bestScore\":-3"), 0, 77, false, 60, 0, true},
      {with("\"bestScore\":812.5", "\"bestScore\":1e39"), 0, 77, false, 60, 0, true},
      {with("\"showVideoADSCount\":0", "\"showVideoADSCount\":7"), 812.5f, 77, false, 60, 1, true},
      {with("\"AdsTimder\":60.0", "\"AdsTimder\":-100"), 812.5f, 77, false, 0, 0, true},
      {with("\"AdsTimder\":60.0", "\"AdsTimder\":3.4e38"), 812.5f, 77, false, 120, 0, true},
  };
  for (const Case& c : cases) {
    prefs = backend::MemoryPrefsStore{};
    log = test::MemoryLog{};
    prefs.SetString("SV", c.text);
    games.signInEnds = false;  // keeps the cooldown where the record left it
    Build();
    const GameCore* core = GameCore::instance;
    EXPECT_EQ(core->bestScore, c.bestScore) << c.text;
    EXPECT_EQ(core->money, c.money) << c.text;
    EXPECT_EQ(core->sound, c.sound) << c.text;
    // The worn sprite stays 3 even in the row where the ownership list no longer includes it.
    EXPECT_EQ(core->indexSprite, 3) << c.text;
    EXPECT_EQ(sw::ADS::instance->adsTimer, c.adsTimer) << c.text;
    EXPECT_EQ(GameCore::showVideoADSCount, c.videoCount) << c.text;
    EXPECT_EQ(log.errors.size(), c.errors) << c.text;
    Step(0.1);
    const Save s = Stored();
    EXPECT_EQ(s.money, c.money) << c.text;
    EXPECT_EQ(s.isActiveSprite[3], c.sprite3) << c.text;
    EXPECT_TRUE(s.isActiveSprite[0]) << c.text;
    EXPECT_TRUE(s.isActiveTail[2]) << c.text;
  }
}

}  // namespace

namespace {

TEST_F(SavedProgressTest, SkinIndexOutsideTheNineFallsBackToTheFirst) {
  struct Case {
    int sprite, tail;
    int expectSprite, expectTail;
    std::size_t errors;
  };
  // 8 is the last valid index and is kept. 9 goes to 0, not to the nearest valid 8, unlike the
  // clamped timer above. In the last row both indices are out of range, and each adds its own
  // error line.
  const Case cases[] = {{8, 4, 8, 4, 0}, {9, 0, 0, 0, 1}, {-1, 12, 0, 0, 2}};
  for (const Case& c : cases) {
    prefs = backend::MemoryPrefsStore{};
    log = test::MemoryLog{};
    Save s;
    s.indexSprite = c.sprite;
    s.indexTail = c.tail;
    s.money = 9;
    prefs.SetString("SV", s.ToJson());
    Build();
    EXPECT_EQ(GameCore::instance->indexSprite, c.expectSprite) << c.sprite;
    EXPECT_EQ(GameCore::instance->indexTail, c.expectTail) << c.tail;
    EXPECT_EQ(GameCore::instance->money, 9);
    EXPECT_EQ(log.errors.size(), c.errors) << c.sprite << " " << c.tail;
  }
}

}  // namespace
