#include "ui/Strings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using sw::Strings;

TEST(Strings, EveryLanguageHasEveryKeyOnceAndNoEmptyText) {
  ASSERT_EQ(Strings::All().size(), 9u);
  for (const Strings& language : Strings::All()) {
    const Strings* table = &language;
    std::set<std::string_view> keys;
    for (const Strings::Entry& e : table->Entries()) {
      EXPECT_TRUE(keys.insert(e.key).second) << table->Code() << " repeats " << e.key;
      EXPECT_FALSE(e.text.empty()) << table->Code() << " " << e.key;
    }
    for (const Strings::Entry& e : Strings::English().Entries()) {
      EXPECT_TRUE(keys.count(e.key)) << table->Code() << " lacks " << e.key;
    }
    EXPECT_EQ(keys.size(), Strings::English().Entries().size()) << table->Code() << " has keys English lacks";
  }
}

TEST(Strings, LanguageCodesPickTheirTableAndOthersGetEnglish) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {{"ru", "ru"}, {"ru_RU", "ru"}, {"ru-RU.UTF-8", "ru"}, {"en", "en"}, {"de", "de"},
                        {"de_AT", "de"}, {"pt_BR.UTF-8", "pt"}, {"es", "es"}, {"fr", "fr"}, {"it", "it"},
                        {"pl", "pl"}, {"tr_TR", "tr"}, {"uk", "en"}, {"ja", "en"}, {"", "en"}, {"russian", "en"}};
  for (const Case& c : cases) EXPECT_EQ(Strings::For(c.code).Code(), c.expected) << c.code;
}

TEST(Strings, AnUnknownKeyShowsItself) { EXPECT_EQ(Strings::Russian().Get("noSuchKey"), "noSuchKey"); }

}  // namespace
