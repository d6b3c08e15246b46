// The game against the games server itself, both as the players run them (see RealServer.h):
// sign-in, ranked runs from tickets whose replays the server plays through before it ranks
// them, the boards and the result card, today's challenge, server progress on another device,
// a server that goes away mid-run, and games killed at the moments that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>
#include <thread>

#include "online/RealServer.h"
#include "platform/TempFolder.h"
#include "services/GPGSIds.h"

namespace {

using nlohmann::json;
using test::RealGame;
using test::RealServer;
using test::TempFolder;

#ifdef SHARDWICK_SERVER_BINARY

// Long enough for a run of the presses below to be lost, and for its reports to be answered.
constexpr double kRunSeconds = 40;
// Signs in and fetches tickets (and, with a tap at 1 s, opens a screen).
constexpr double kVisitSeconds = 2.5;

// A run from the start button or the daily one: a few throws, then nothing until it is lost.
std::vector<std::string> PlayRun(const char* startWith, int firstThrowTenths) {
  std::vector<std::string> args = {"--tap", std::string("0.5:") + startWith};
  for (int i = 0; i < 24; ++i) {
    const int tenths = firstThrowTenths + 4 * i;
    args.insert(args.end(), {"--tap", std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + ":" +
                                          (i % 2 == 0 ? "left" : "right")});
  }
  return args;
}

class RealServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<RealServer>(dir.path());
    std::string why;
    ASSERT_TRUE(server->Start(&why)) << why;
  }
  // What the processes said, for a failure's reader: the temporary folder goes with the test.
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& g : games) std::cerr << "--- game " << g->Data() << "\n" << g->Log();
    std::cerr << "--- server\n" << server->Log();
  }
  RealGame& NewGame(const std::string& name) {
    games.push_back(std::make_unique<RealGame>(dir / name, server->Url()));
    return *games.back();
  }
  // Runs the games side by side and waits for every one.
  void RunAll(std::initializer_list<std::pair<RealGame*, std::vector<std::string>>> launches, double seconds) {
    for (const auto& [game, extra] : launches) game->Launch(seconds, extra);
    for (const auto& [game, extra] : launches) EXPECT_EQ(game->Wait(), 0) << game->Log();
  }

  TempFolder dir;
  std::unique_ptr<RealServer> server;
  std::vector<std::unique_ptr<RealGame>> games;
};

// The run's block counters: the game's id for each, and the server's name.
constexpr std::pair<const char*, const char*> kBlockCounters[] = {
    {sw::GPGSIds::achievement_break_250_white_blocks, "achievement_break_250_white_blocks"},
    {sw::GPGSIds::achievement_break_50_debuff_blocks, "achievement_break_50_debuff_blocks"},
    {sw::GPGSIds::achievement_break_50_gold_blocks, "achievement_break_50_gold_blocks"},
    {sw::GPGSIds::achievement_break_50_immun_blocks, "achievement_break_50_immun_blocks"}};

// The server counts what the game counted, once.
void ExpectServerCounts(const RealServer& server, const RealGame& game) {
  const auto progress = server.Achievements(server.TokenOf(game.Data()));
  const json local = game.LocalRecord()["achievements"];
  for (const auto& [id, name] : kBlockCounters) {
    const auto it = progress.find(name);
    ASSERT_NE(it, progress.end()) << name;
    EXPECT_EQ(it->second, local.value(id, 0.0)) << name;
  }
}

json Names(const json& rows) {
  json out = json::array();
  for (const json& r : rows) out.push_back(r["name"]);
  return out;
}

bool Shows(const json& labels, const std::string& text) {
  const std::string dumped = labels.dump();
  return dumped.find(text) != std::string::npos;
}

TEST_F(RealServerTest, TwoGamesSignInPlayRankedRunsAndSeeEachOther) {
  RealGame& a = NewGame("a");
  RealGame& b = NewGame("b");
  RunAll({{&a, {}}, {&b, {}}}, kVisitSeconds);
  for (RealGame* g : {&a, &b}) {
    const json online = g->State()["online"];
    EXPECT_EQ(online["status"], "online") << g->Log();
    EXPECT_FALSE(online["name"].get<std::string>().empty());
    EXPECT_GE(online["tickets"], 3) << "tickets for runs to come, fetched while online";
    EXPECT_EQ(online["dailyReady"], true);
  }
  EXPECT_NE(a.State()["online"]["playerId"], b.State()["online"]["playerId"]);

  // A plays from the start button, B today's challenge; both in real time, from their tickets.
  RunAll({{&a, PlayRun("startButton", 20)}, {&b, PlayRun("dailyButton", 25)}}, kRunSeconds);
  const json sa = a.State(), sb = b.State();
  for (const json* s : {&sa, &sb}) {
    const json& online = (*s)["online"];
    EXPECT_EQ(online["waiting"], 0) << "every report acknowledged";
    EXPECT_EQ(online["lastRunLocal"], false);
    ASSERT_TRUE(online["lastRunRank"].is_number_integer()) << online.dump();
    // The result card shows the run's place on the world board.
    EXPECT_TRUE(Shows((*s)["labels"], "WORLD #" + std::to_string(online["lastRunRank"].get<int>()))) << (*s)["labels"];
  }
  EXPECT_EQ(sb["online"]["lastRunDaily"], true);
  EXPECT_EQ(server->Metric("shardwick_scores_total", "outcome=\"accepted\""), 2) << "both replays verified and taken";
  EXPECT_EQ(server->Metric("shardwick_verifications_total", "result=\"reproduced\""), 2);

  // Both boards, as each game shows them on its leaderboard screen.
  RunAll({{&a, {"--tap", "1:leaderboardButton"}}, {&b, {"--tap", "1:leaderboardButton"}}}, kVisitSeconds);
  const int64_t scoreA = a.LocalRecord()["scores"].begin()->at(0)["score"];
  const int64_t scoreB = b.LocalRecord()["scores"].begin()->at(0)["score"];
  const std::string nameA = sa["online"]["name"], nameB = sb["online"]["name"];
  for (RealGame* g : {&a, &b}) {
    const json online = g->State()["online"];
    ASSERT_EQ(online["global"].size(), 2u) << online.dump();
    const json& first = online["global"][0];
    const json& second = online["global"][1];
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(second["rank"], 2);
    EXPECT_GE(first["score"], second["score"]);
    const std::set<std::string> names = {first["name"], second["name"]};
    EXPECT_EQ(names, (std::set<std::string>{nameA, nameB})) << "each sees the other";
    const json& mine = first["me"] == true ? first : second;
    EXPECT_EQ(mine["name"], g == &a ? nameA : nameB);
    EXPECT_EQ(mine["score"], g == &a ? scoreA : scoreB);
    // Today's challenge was B's alone.
    EXPECT_EQ(Names(online["daily"]["rows"]), json::array({nameB})) << online.dump();
    EXPECT_EQ(g->State()["overlay"], "leaderboard");
  }
}

TEST_F(RealServerTest, ServerProgressShowsOnTheAchievementsScreenOfALinkedDevice) {
  RealGame& desktop = NewGame("desktop");
  RunAll({{&desktop, {}}}, kVisitSeconds);
  RunAll({{&desktop, PlayRun("startButton", 20)}}, kRunSeconds);
  const std::string token = server->TokenOf(desktop.Data());
  const auto progress = server->Achievements(token);
  const int64_t white = progress.count(kBlockCounters[0].second) ? progress.at(kBlockCounters[0].second) : 0;
  ASSERT_GT(white, 0) << "the run broke white blocks";

  RunAll({{&desktop, {"--tap", "1:leaderboardButton", "--tap", "1.8:linkDeviceButton"}}}, kVisitSeconds);
  const std::string code = desktop.State()["online"]["linkCode"];
  ASSERT_FALSE(code.empty());
  RealGame& browser = NewGame("browser");
  RunAll({{&browser, {"--link", code, "--tap", "2:achievementsButton"}}}, kVisitSeconds + 0.5);
  const json state = browser.State();
  EXPECT_EQ(state["online"]["playerId"], desktop.State()["online"]["playerId"]);
  EXPECT_EQ(state["overlay"], "achievements");
  EXPECT_TRUE(Shows(state["overlayRows"], std::to_string(white) + " / 250")) << state["overlayRows"];
}

// The server stops while a run is under way and comes back after the game has quit: the
// reports wait in the outbox and arrive, once each, at the next launch.
TEST_F(RealServerTest, ACutOffGameSendsWhatWaitedOnceTheServerIsBack) {
  RealGame& game = NewGame("cut");
  RunAll({{&game, {}}}, kVisitSeconds);
  game.Launch(kRunSeconds, PlayRun("startButton", 20));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  server->Stop();
  ASSERT_EQ(game.Wait(), 0) << game.Log();
  const json cut = game.State()["online"];
  EXPECT_EQ(cut["status"], "offline");
  EXPECT_GE(cut["waiting"], 1) << "the score at least, and the blocks the run broke: " << cut.dump();

  std::string why;
  ASSERT_TRUE(server->Start(&why)) << why;
  RunAll({{&game, {}}}, kVisitSeconds);
  const json back = game.State()["online"];
  EXPECT_EQ(back["status"], "online");
  EXPECT_EQ(back["waiting"], 0);
  EXPECT_EQ(back["lastRunRank"], 1);
  RunAll({{&game, {}}}, kVisitSeconds);
  EXPECT_EQ(server->Metric("shardwick_scores_total", "outcome=\"accepted\""), 1) << "sent once";
  EXPECT_EQ(server->Metric("shardwick_scores_total", ""), 1) << "and nothing else";
  ExpectServerCounts(*server, game);
}

// Each launch plays a run and is killed at a moment of its own: mid-run, when the first of the
// run's reports is acknowledged (the others stored, unsent or in flight), and when the last is.
// The next launch sends whatever was left; the server ends with exactly what the game counted.
// (A kill inside a store, between the device's record and the outbox, is the outbox crash
// test's, at every file-system call.)
TEST_F(RealServerTest, KilledAtAnyMomentTheGameNeitherLosesNorDoublesAReport) {
  RealGame& game = NewGame("killed");
  RunAll({{&game, {}}}, kVisitSeconds);
  enum class At { MidRun, FirstAcknowledged, AllAcknowledged };
  int firstThrow = 20;
  for (const At at : {At::MidRun, At::FirstAcknowledged, At::AllAcknowledged}) {
    game.Launch(kRunSeconds, PlayRun("startButton", firstThrow += 3));
    const auto begun = std::chrono::steady_clock::now();
    const auto since = [&begun] { return std::chrono::steady_clock::now() - begun; };
    size_t most = 0;
    bool killed = false;
    while (!killed && since() < std::chrono::seconds(static_cast<int>(kRunSeconds))) {
      const json record = game.Outbox();
      const size_t waiting = record.is_object() ? record["outbox"].size() : 0;
      most = std::max(most, waiting);
      const bool due = (at == At::MidRun && since() > std::chrono::seconds(4)) ||
                       (at == At::FirstAcknowledged && most > 0 && waiting < most) ||
                       (at == At::AllAcknowledged && most > 0 && waiting == 0);
      if (due) {
        game.Kill();
        killed = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(killed) << static_cast<int>(at) << ": the moment never came\n" << game.Log();
    EXPECT_EQ(game.Wait(), 128 + SIGKILL);
    // The next launch finds what was left and sends it.
    RunAll({{&game, {}}}, kVisitSeconds);
    EXPECT_EQ(game.State()["online"]["waiting"], 0) << static_cast<int>(at);
  }

  ExpectServerCounts(*server, game);
  const json local = game.LocalRecord();
  // Two runs were played to their end; each new best among them was reported, and taken, once.
  ASSERT_FALSE(local["scores"].empty());
  const size_t reported = local["scores"].begin()->size();
  EXPECT_GE(reported, 1u);
  EXPECT_EQ(server->Metric("shardwick_scores_total", "outcome=\"accepted\""), static_cast<int64_t>(reported));
  EXPECT_EQ(server->Metric("shardwick_scores_total", ""), static_cast<int64_t>(reported));
}

#else

TEST(RealServerTest, NeedsTheServer) { GTEST_SKIP() << "this build has no shardwick-server"; }

#endif

}  // namespace
