// The best run's ghost: its score between the seconds it kept, its end, and a kept file that is
// not one of ours showing no ghost.
#include "replay/Ghost.h"

#include <gtest/gtest.h>

namespace {

// Ten steps a second, three whole seconds, ended at step 35 with 50 points.
const replay::Ghost kGhost({10, 20, 40}, 50, 35, 10);

TEST(Ghost, ClimbsBetweenItsSecondsAndHoldsItsFinalScoreAfterItsEnd) {
  const struct {
    uint32_t step;
    float score;
  } cases[] = {{0, 0}, {5, 5}, {10, 10}, {15, 15}, {25, 30}, {30, 40}, {33, 46}, {35, 50}, {9000, 50}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(kGhost.ScoreAt(c.step), c.score) << c.step;
}

TEST(Ghost, ReadsBackWhatItWroteAndRefusesWhatItNeverWould) {
  const auto back = replay::Ghost::FromJson(kGhost.ToJson());
  ASSERT_TRUE(back);
  for (uint32_t step : {0u, 7u, 22u, 34u, 35u, 99u}) EXPECT_EQ(back->ScoreAt(step), kGhost.ScoreAt(step));
  for (const char* bad : {"", "[]", "{}", "not json",
                          R"({"stepsPerSecond":0,"steps":35,"final":50,"perSecond":[]})",
                          R"({"stepsPerSecond":10,"steps":35,"final":50,"perSecond":[1,2,3,4]})",
                          R"({"stepsPerSecond":10,"steps":-1,"final":50,"perSecond":[]})",
                          R"({"stepsPerSecond":10,"steps":35,"final":"50","perSecond":[]})",
                          R"({"stepsPerSecond":10,"steps":35,"final":50,"perSecond":[1,"x"]})",
                          R"({"stepsPerSecond":10,"steps":99999999999,"final":50,"perSecond":[]})"}) {
    EXPECT_FALSE(replay::Ghost::FromJson(bad)) << bad;
  }
}

}  // namespace
