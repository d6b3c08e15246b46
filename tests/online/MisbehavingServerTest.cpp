// Bad answers are bad input: a server that answers garbage, a huge body, half an answer,
// nothing at all, slowly, or JSON of the wrong shape, to the sign-in and to the reports,
// never holds up a frame, never crashes the game and never loses or doubles a queued report.
#include <gtest/gtest.h>

#include <atomic>

#include "online/FakeGamesApi.h"
#include "online/OnlineFixture.h"
#include "services/GPGSIds.h"

namespace {

using test::FakeGamesApi;
using test::LoopbackServer;
using test::OnlineGame;
using test::TempFolder;
using Misbehave = LoopbackServer::Misbehave;
using Reply = LoopbackServer::Reply;

// A poll that waited on the network would take the fixture's whole 1 s request timeout; this
// bound sits just below it, since a machine busy with parallel builds has been seen to stretch
// one harmless poll to half a second.
constexpr double kStall = 0.9;
constexpr const char* kWhite = sw::GPGSIds::achievement_break_250_white_blocks;

struct Bad {
  const char* name;
  void (*spoil)(Reply&);
};

const Bad kBad[] = {
    {"garbage", [](Reply& r) { r.how = Misbehave::Garbage; }},
    {"huge_body", [](Reply& r) { r.how = Misbehave::Huge; }},
    {"cut_off_mid_answer", [](Reply& r) { r.how = Misbehave::CutOff; }},
    {"silence", [](Reply& r) { r.how = Misbehave::Silent; }},
    {"slow", [](Reply& r) {
       r.how = Misbehave::Slow;
       r.seconds = 3;
     }},
    {"trickle", [](Reply& r) { r.how = Misbehave::Trickle; }},
    {"array_not_object", [](Reply& r) { r.body = "[1, 2, 3]"; }},
    {"wrong_types", [](Reply& r) {
       r.body = R"({"playerId": 5, "token": [], "accepted": "yes", "id": null, "steps": "7", "top": "x"})";
     }},
    {"deep_nesting", [](Reply& r) { r.body = std::string(200000, '['); }},
    {"html_page", [](Reply& r) {
       r.body = "<html><body>Sign in to the Wi-Fi</body></html>";
       r.headers.emplace_back("Content-Type", "text/html");
     }},
    {"server_error", [](Reply& r) {
       r.status = 500;
       r.body = "oops";
     }},
    {"rate_limited", [](Reply& r) {
       r.status = 429;
       r.body = R"({"error": {"code": "rate_limited", "message": "slow down"}})";
       r.headers.emplace_back("Retry-After", "1");
     }},
};

class MisbehavingServer : public ::testing::TestWithParam<Bad> {};

int64_t StepsAccepted(FakeGamesApi& api) {
  int64_t steps = 0;
  for (const auto& a : api.accepted()) {
    if (a.path == "/v1/achievements/increment") steps += a.body.value("steps", int64_t{0});
  }
  return steps;
}

TEST_P(MisbehavingServer, NeitherStallsNorLosesNorDoublesAReport) {
  FakeGamesApi api;
  std::atomic<bool> bad{true};
  const Bad b = GetParam();
  // The API does its work first: a report may well be stored while its answer is spoiled.
  api.spoil = [&](const LoopbackServer::Request&, Reply& r) {
    if (bad) b.spoil(r);
  };
  LoopbackServer server(api.Handler());
  TempFolder dir;
  OnlineGame game(dir.path(), server.Url());

  // Sign-in under the bad answers: the attempt still ends, once.
  game.SignIn();
  game.service->IncrementAchievement(kWhite, 7, nullptr);
  ASSERT_TRUE(game.PollUntil([&] { return game.signInEnded > 0; }, 4));
  EXPECT_EQ(game.signInEnded, 1);
  EXPECT_FALSE(game.signedIn);
  EXPECT_EQ(game.Boards().waiting, 1);

  bad = false;
  ASSERT_TRUE(game.PollUntil([&] { return game.Online() && game.Boards().waiting == 0; }));

  // A report under the bad answers waits, however often it is tried.
  bad = true;
  game.service->IncrementAchievement(kWhite, 5, nullptr);
  game.PollFor(1.5);
  EXPECT_EQ(game.Boards().waiting, 1);

  bad = false;
  ASSERT_TRUE(game.PollUntil([&] { return game.Online() && game.Boards().waiting == 0; }));
  EXPECT_EQ(StepsAccepted(api), 12) << "each report counted once";
  EXPECT_EQ(game.signInEnded, 1);
  EXPECT_LT(game.slowestPoll, kStall);
}

INSTANTIATE_TEST_SUITE_P(Answers, MisbehavingServer, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<Bad>& p) { return std::string(p.param.name); });

}  // namespace
