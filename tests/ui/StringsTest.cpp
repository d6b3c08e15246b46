/*
 * Checks the translated texts: each table is complete, a locale code leads to the right table, and
 * counted words agree with their number. English is the reference, both for the keys a table must
 * hold and as the fallback for other codes. The count checks pick a table by code, fetch its
 * format, then fill one count at a time.
 */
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
    // Once the loop above has found each English key in the set, equal sizes leave no room for
    // extra ones.
    EXPECT_EQ(keys.size(), Strings::English().Entries().size()) << table->Code() << " has keys English lacks";
  }
}

TEST(Strings, LanguageCodesPickTheirTableAndOthersGetEnglish) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // "russian" must give English, so comparing the first two letters is not enough to pick a table.
  const Case cases[] = {{"ru", "ru"}, {"ru_RU", "ru"}, {"ru-RU.UTF-8", "ru"}, {"en", "en"}, {"de", "de"},
                        {"de_AT", "de"}, {"pt_BR.UTF-8", "pt"}, {"es", "es"}, {"fr", "fr"}, {"it", "it"},
                        {"pl", "pl"}, {"tr_TR", "tr"}, {"uk", "en"}, {"ja", "en"}, {"", "en"}, {"russian", "en"}};
  for (const Case& c : cases) EXPECT_EQ(Strings::For(c.code).Code(), c.expected) << c.code;
}

TEST(Strings, AnUnknownKeyShowsItself) { EXPECT_EQ(Strings::Russian().Get("noSuchKey"), "noSuchKey"); }

// A count takes the word its language puts after it, in every language's result line.
TEST(Strings, CountsTakeTheirLanguagesPluralForms) {
  struct Case {
    const char* code;
    int64_t coins;
    int64_t blocks;
    const char* expected;
  };
  // The last digit alone does not decide: Russian 21 goes with 1, but 11 and 111 do not, and
  // neither does Polish 21. French 0 takes the singular.
  const Case cases[] = {
      {"en", 1, 0, "+1 COIN · 0 BLOCKS"},          {"en", 2, 1, "+2 COINS · 1 BLOCK"},
      {"ru", 1, 2, "+1 МОНЕТА · 2 БЛОКА"},         {"ru", 11, 5, "+11 МОНЕТ · 5 БЛОКОВ"},
      {"ru", 21, 24, "+21 МОНЕТА · 24 БЛОКА"},     {"ru", 112, 111, "+112 МОНЕТ · 111 БЛОКОВ"},
      {"pl", 1, 22, "+1 MONETA · 22 BLOKI"},       {"pl", 21, 12, "+21 MONET · 12 BLOKÓW"},
      {"fr", 0, 1, "+0 PIÈCE · 1 BLOC"},           {"pt", 1, 2, "+1 MOEDA · 2 BLOCOS"},
      {"de", 1, 3, "+1 MÜNZE · 3 BLÖCKE"},         {"tr", 5, 1, "+5 ALTIN · 1 BLOK"},
  };
  for (const Case& c : cases) {
    const std::string format(Strings::For(c.code).Get("resultStats"));
    // This result is the format for the second call, so filling coins must leave the blocks
    // placeholders intact.
    const std::string coins = Strings::FillCount(format, "coins", c.coins, c.code);
    EXPECT_EQ(Strings::FillCount(coins, "blocks", c.blocks, c.code), c.expected) << c.code;
  }
  EXPECT_EQ(Strings::FillCount("{n?A} {n}", "n", 7, "ru"), "A 7") << "fewer forms: the last stands for the rest";
  EXPECT_EQ(Strings::FillCount("{n?A|B", "n", 2, "en"), "{n?A|B") << "an unclosed group is left as written";
}

}  // namespace
