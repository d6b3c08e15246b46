/*
 * Puts one table of texts through both parsers and checks that they accept the same ones, give
 * equal values and leave the output alone when they refuse.
 */
#include "app/Decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* text;
  bool ok;
  double value;
};

// Both paths must agree: the browser build has only the strtod one.
const Case kCases[] = {
    {"0", true, 0},          {"2", true, 2},           {"-3", true, -3},       {"1.5", true, 1.5},
    {".25", true, 0.25},     {"4.", true, 4},          {"1e3", true, 1000},    {"2.5E-1", true, 0.25},
    {"1e+2", true, 100},     {"0.1", true, 0.1},       {"", false, 0},         {"-", false, 0},
    {".", false, 0},         {"+1", false, 0},         {" 1", false, 0},       {"1 ", false, 0},
    {"0x10", false, 0},      {"inf", false, 0},        {"nan", false, 0},      {"1e", false, 0},
    {"1e+", false, 0},       {"1..2", false, 0},       {"1e400", false, 0},    {"1e-400", false, 0},
    {"--1", false, 0},       {"1,5", false, 0},
};

TEST(Decimal, BothPathsAcceptTheSameNumbersWithTheSameValue) {
  for (const Case& c : kCases) {
    // No accepted row has the value -99, so a parser that writes its output before it refuses the
    // text is caught below.
    double a = -99, b = -99;
    EXPECT_EQ(app::Decimal::Parse(c.text, &a), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(app::Decimal::ParseWithStrtod(c.text, &b), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      // Equality is exact: a result one bit off for 0.1 fails. Comparing b with a then ties the
      // two paths together.
      EXPECT_EQ(a, c.value) << c.text;
      EXPECT_EQ(b, a) << c.text;
    } else {
      EXPECT_EQ(a, -99) << "left untouched on failure: " << c.text;
      EXPECT_EQ(b, -99) << "left untouched on failure: " << c.text;
    }
  }
}

}  // namespace
