/*
 * Builds the scene once for each sign-in result and checks that activation comes before
 * authentication, and that the flag allowing rewarded video turns on once the attempt ends,
 * whether it succeeded or failed.
 */
#include <gtest/gtest.h>

#include "services/ADS.h"
#include "services/GooglePlayS.h"
#include "support/SceneFixture.h"

namespace {

class GooglePlaySTest : public test::SceneFixture {};

TEST_F(GooglePlaySTest, TheEndOfTheSignInAttemptOpensTheVideoWhateverItsResult) {
  for (bool result : {true, false}) {
    games.calls.clear();
    games.signInResult = result;
    Build();
    EXPECT_NE(sw::GooglePlayS::instance, nullptr);
    ASSERT_GE(games.calls.size(), 2u);
    EXPECT_EQ(games.calls[0].name, "Activate");
    EXPECT_EQ(games.calls[1].name, "Authenticate");
    // The double holds the result until its next Poll, so the flag is still off right after Build.
    EXPECT_FALSE(sw::ADS::instance->videoAdsBool);
    Step(1.0 / 120);
    EXPECT_TRUE(sw::ADS::instance->videoAdsBool) << result;
  }
}

}  // namespace
