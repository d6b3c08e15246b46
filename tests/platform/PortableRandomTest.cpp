#include "backend/local/PortableRandom.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace {

using backend::PortableRandom;
using backend::RunRandom;

// The first draws of a seed, pinned: any change to them changes every replay, and the same
// numbers must come out of every compiler and standard library (the web build's test checks
// them there too).
TEST(PortableRandom, FirstDrawsOfASeedArePinned) {
  PortableRandom r(3);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 101));
  EXPECT_EQ(ints, (std::vector<int>{17, 33, 61, 100, 12, 67, 71, 72}));
  EXPECT_EQ(r.Range(0.8f, 1.2f), 0.868550062f);
  EXPECT_EQ(r.Range(0.8f, 1.2f), 1.14104187f);
  EXPECT_EQ(r.Draws(), 10u);

  RunRandom play(7);
  play.BeginRun();
  EXPECT_EQ(play.RunSeed(), 3385502555577140607ull);
  std::vector<int> run;
  for (int i = 0; i < 6; ++i) run.push_back(play.Range(0, 6));
  EXPECT_EQ(run, (std::vector<int>{3, 2, 5, 3, 0, 4}));
}

TEST(PortableRandom, RangesKeepTheirBounds) {
  PortableRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = r.Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  // The widest span an int allows.
  const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
  EXPECT_EQ(PortableRandom::Scale(0, -1.0f, 3.0f), -1.0f);
  EXPECT_EQ(PortableRandom::Scale(std::numeric_limits<uint32_t>::max(), -1.0f, 3.0f), 3.0f);
}

// Each run has a sequence of its own: what one run draws never moves the next one's.
TEST(PortableRandom, EachRunStartsItsOwnSequence) {
  RunRandom a(11), b(11);
  a.BeginRun();
  b.BeginRun();
  for (int i = 0; i < 37; ++i) a.Range(0, 100);  // run 1 draws more in one session
  a.BeginRun();
  b.BeginRun();
  EXPECT_EQ(a.RunSeed(), b.RunSeed());
  EXPECT_EQ(a.RunNumber(), 2);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  EXPECT_NE(RunRandom::SeedOfRun(11, 1), RunRandom::SeedOfRun(11, 2));
  EXPECT_NE(RunRandom::SeedOfRun(11, 1), RunRandom::SeedOfRun(12, 1));
}

// A server's ticket names the next run's seed; the run after goes back to the session's.
TEST(PortableRandom, NextRunSeedIsForOneRunOnly) {
  RunRandom play(5);
  play.SetNextRunSeed(99);
  play.BeginRun();
  EXPECT_EQ(play.RunSeed(), 99u);
  RunRandom fresh(1);
  fresh.SetNextRunSeed(99);
  fresh.BeginRun();
  EXPECT_EQ(play.Range(0, 1 << 30), fresh.Range(0, 1 << 30));
  play.BeginRun();
  EXPECT_EQ(play.RunSeed(), RunRandom::SeedOfRun(5, 2));
}

}  // namespace
