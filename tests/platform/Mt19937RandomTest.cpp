/*
 * Checks the bounds of the seeded generator's two Range overloads: integers exclude the upper
 * bound, floats may reach it. Fixed seeds make each run repeat the same draws.
 */
#include "backend/local/Mt19937Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

using backend::Mt19937Random;

TEST(Mt19937Random, IntUpperBoundIsExclusive) {
  Mt19937Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // Equality also proves that all five values turn up, not just that none falls outside.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Mt19937Random, IntReturnsMinWhenRangeIsEmpty) {
  Mt19937Random random(7);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, 1), 4);
  EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(Mt19937Random, FloatCoversBothEnds) {
  Mt19937Random random(3);
  for (int i = 0; i < 2000; ++i) {
    const float v = random.Range(0.5f, 1.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.5f);
  }
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(Mt19937Random::Scale(0, -1.0f, 3.0f), -1.0f);
  EXPECT_EQ(Mt19937Random::Scale(std::numeric_limits<uint32_t>::max(), -1.0f, 3.0f), 3.0f);
  // Half of the largest draw lands midway: -1 + 4 * 0.5 = 1, compared loosely because the integer
  // division rounds down.
  EXPECT_FLOAT_EQ(Mt19937Random::Scale(std::numeric_limits<uint32_t>::max() / 2, -1.0f, 3.0f), 1.0f);
}

TEST(Mt19937Random, SameSeedSameSequence) {
  Mt19937Random a(11), b(11);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
  }
}

}  // namespace
