#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Save.h"

namespace {

using sw::Save;

// Members a test does not set keep their first-launch value, as they read from a record stored
// before they existed.
Save Known() {
  Save s = Save::FirstLaunch();
  s.bestScore = 1500.2f;
  s.money = 417;
  s.indexSprite = 3;
  s.indexTail = 8;
  s.showVideoADSCount = 1;
  s.AdsTimder = 90;
  s.isActiveSprite[0] = true;
  s.isActiveSprite[3] = true;
  s.isActiveTail[0] = true;
  s.isActiveTail[8] = true;
  s.sound = true;
  return s;
}

constexpr const char* kKnownJson =
    "{\"bestScore\":1500.2,\"money\":417,\"indexSprite\":3,\"indexTail\":8,\"showVideoADSCount\":1,"
    "\"AdsTimder\":90.0,\"isActiveSprite\":[true,false,false,true,false,false,false,false,false],"
    "\"isActiveTail\":[true,false,false,false,false,false,false,false,true],\"sound\":true}";

TEST(SaveTest, CompactJsonWithMembersInOrder) { EXPECT_EQ(Known().ToJson(), kKnownJson); }

// Both what this build writes and the text stored today (kKnownJson, which a later member must
// not turn into damage) read back as the record that was written.
TEST(SaveTest, ReadsBackWhatItWrites) {
  for (const std::string& text : {Known().ToJson(), std::string(kKnownJson)}) {
    const std::optional<Save> back = Save::FromJson(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->ToJson(), Known().ToJson());
    EXPECT_EQ(back->isActiveTail, Known().isActiveTail);
  }
}

TEST(SaveTest, FloatsReadBackBitForBit) {
  const float values[] = {0.0f, 0.1f, 1500.2f, 2000.01f, 1.0e-7f, 16777215.0f, 3.4028235e38f, 123456.789f, 7.4999995f};
  for (float v : values) {
    Save s;
    s.bestScore = v;
    s.AdsTimder = -v;
    const std::optional<Save> back = Save::FromJson(s.ToJson());
    ASSERT_TRUE(back) << s.ToJson();
    EXPECT_EQ(std::memcmp(&back->bestScore, &v, sizeof v), 0) << s.ToJson();
    EXPECT_EQ(back->AdsTimder, -v) << s.ToJson();
  }
}

TEST(SaveTest, AcceptsWholeNumbersForFloatMembers) {
  std::string text = kKnownJson;
  text.replace(text.find("90.0"), 4, "90");
  const std::optional<Save> back = Save::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AdsTimder, 90.0f);
}

// A hand-edited record may name a member twice; the last one counts, as it always has.
TEST(SaveTest, AMemberGivenTwiceReadsItsLastValue) {
  std::string text = kKnownJson;
  text.insert(1, "\"money\":5,\"sound\":false,");
  text.insert(text.size() - 1, ",\"money\":9");
  const std::optional<Save> back = Save::FromJson(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->money, 9);
  EXPECT_TRUE(back->sound);
  EXPECT_EQ(back->indexTail, 8);
}

// A record stored before some member existed reads whole: each absent member takes its
// first-launch value, and only its absence is noted.
TEST(SaveTest, AMemberMissingFromTheStoredRecordTakesItsFirstLaunchValue) {
  std::string text = Known().ToJson();
  for (const char* member : {"\"money\":417,", ",\"sound\":true"}) text.erase(text.find(member), std::strlen(member));
  const sw::RecoveredSave r = Save::Recover(text);
  ASSERT_TRUE(r.record);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(r.missing, (std::vector<std::string>{"money", "sound"}));
  EXPECT_EQ(r.record->money, Save::FirstLaunch().money);
  EXPECT_EQ(r.record->sound, Save::FirstLaunch().sound);
  EXPECT_EQ(r.record->indexTail, 8);
  EXPECT_TRUE(Save::FromJson(text));
}

TEST(SaveTest, RejectsTextThatIsNotAFullRecord) {
  auto replaced = [](const char* from, const char* to) {
    std::string t = kKnownJson;
    t.replace(t.find(from), std::strlen(from), to);
    return t;
  };
  const std::string cases[] = {
      "",
      "not json",
      "{\"bestScore\":1",
      "[]",
      "42",
      replaced("\"sound\":true", "\"sound\":1"),
      replaced("\"money\":417", "\"money\":\"417\""),
      replaced("\"money\":417", "\"money\":4.5"),
      replaced("\"money\":417", "\"money\":99999999999"),
      replaced("\"money\":417", "\"money\":18446744073709551615"),
      replaced("\"money\":417", "\"money\":-2147483649"),
      replaced("\"bestScore\":1500.2", "\"bestScore\":null"),
      replaced("[true,false,false,true,false,false,false,false,false]", "[true,false,false,true,false,false,false,false]"),
      replaced("[true,false,false,true,false,false,false,false,false]", "[true,false,false,true,false,false,false,false,false,true]"),
      replaced("[true,false,false,false,false,false,false,false,true]", "[true,0,false,false,false,false,false,false,true]"),
      replaced("[true,false,false,false,false,false,false,false,true]", "true"),
  };
  for (const std::string& text : cases) {
    std::string why;
    EXPECT_FALSE(Save::FromJson(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

}  // namespace
