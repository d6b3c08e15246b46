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
  EXPECT_FALSE(prefs.HasKey("SV.corrupt"));
  EXPECT_TRUE(log.errors.empty());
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

TEST_F(SavedProgressTest, UnreadableRecordIsKeptAsideAndAFreshOneStands) {
  Save eight;
  std::string badArray = eight.ToJson();
  badArray.replace(badArray.find("[false,"), 7, "[");
  const std::string cases[] = {"{\"bestScore\":", "garbage", "{\"money\":5}", badArray};
  for (const std::string& bad : cases) {
    prefs = backend::MemoryPrefsStore{};
    log = test::MemoryLog{};
    prefs.SetString("SV", bad);
    Build();
    const GameCore* core = GameCore::instance;
    EXPECT_EQ(core->money, 400) << bad;
    EXPECT_TRUE(core->sound) << bad;
    EXPECT_EQ(core->bestScore, 0.0f) << bad;
    EXPECT_EQ(prefs.GetString("SV.corrupt"), bad);
    EXPECT_EQ(log.errors.size(), 1u) << bad;
    Step(0.1);
    GameCore::instance->SaveGameValue();
    EXPECT_EQ(Stored().money, 400) << bad;
    EXPECT_EQ(prefs.GetString("SV.corrupt"), bad);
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
