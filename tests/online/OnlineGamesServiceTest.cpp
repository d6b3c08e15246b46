// The online games service against a loopback games API over real HTTP: sign-in, the order
// and uniqueness of reports, the boards as shown, a server that goes away and comes back.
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
namespace ids = sw::GPGSIds;

// Plays a ranked run: the score is proved by the run's ticket.
void ReportRankedScore(OnlineGame& game, int64_t score) {
  const auto ticket = game.service->TakeTicket(false);
  ASSERT_TRUE(ticket.has_value());
  // The id is copied into the source because the ticket dies with this function. The source has to
  // be set before ReportScore so that the score can be proved.
  game.service->SetRunSource([id = ticket->id]() {
    return std::optional<backend::OnlineGamesService::RankedRun>({id, "replay-text"});
  });
  game.service->ReportScore(score, ids::leaderboard_best_ninjas_of_the_world, nullptr);
}

// Two launches share one data folder and one API, so whatever the second launch shows before
// signing in can only have come from disk.
TEST(OnlineGamesService, SignsInOnceKeepsItsPlayerAndShowsTheBoard) {
  FakeGamesApi api;
  api.AddPlayer("Rival", 500);
  LoopbackServer server(api.Handler());
  TempFolder dir;
  std::string playerId;
  {
    OnlineGame game(dir.path(), server.Url());
    EXPECT_EQ(game.Boards().status, eng::OnlineBoards::Status::Offline);
    game.SignIn();
    EXPECT_EQ(game.Boards().status, eng::OnlineBoards::Status::SigningIn);
    // The online status, the tickets and the board need not come in the same poll, so all three
    // are awaited before anything is checked.
    ASSERT_TRUE(game.PollUntil([&] { return game.Online() && game.Boards().ticketsKept == 4 && !game.Boards().global.empty(); }));
    // Polling on after success would reveal a second call of the sign-in callback.
    game.PollFor(0.1);
    EXPECT_EQ(game.signInEnded, 1);
    EXPECT_TRUE(game.signedIn);
    ASSERT_EQ(game.Boards().global.size(), 1u);
    EXPECT_EQ(game.Boards().global[0].name, "Rival");
    EXPECT_EQ(game.Boards().global[0].rank, 1);
    playerId = game.Boards().playerId;
    EXPECT_FALSE(playerId.empty());
    // The secret is kept, and never said.
    const std::string secret = game.service->Store().Record().deviceSecret;
    EXPECT_EQ(secret.size(), 43u);
    for (const auto& line : game.log.info) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  OnlineGame again(dir.path(), server.Url());
  EXPECT_EQ(again.Boards().global.size(), 1u) << "the last board seen is shown before signing in";
  again.SignIn();
  ASSERT_TRUE(again.PollUntil([&] { return again.Online(); }));
  EXPECT_EQ(again.Boards().playerId, playerId);
  // The count covers both launches, as the same API serves them.
  EXPECT_EQ(api.Requests("/v1/tickets"), 2) << "tickets kept from the first launch are used, not fetched again";
}

TEST(OnlineGamesService, ReportsArriveOnceInTheOrderMadeAndTheBoardShowsTheRun) {
  FakeGamesApi api;
  api.AddPlayer("Rival", 500);
  LoopbackServer server(api.Handler());
  TempFolder dir;
  OnlineGame game(dir.path(), server.Url());
  game.SignIn();
  ASSERT_TRUE(game.PollUntil([&] { return game.Online() && game.Boards().ticketsKept > 0; }));
  // A run's end, as the game reports it: the best, then the four increments, white first.
  ReportRankedScore(game, 720);
  game.service->IncrementAchievement(ids::achievement_break_250_white_blocks, 31, nullptr);
  // An increment of 0 is not queued, so the five reports leave four waiting: the score, white,
  // gold and the unlock.
  game.service->IncrementAchievement(ids::achievement_break_50_debuff_blocks, 0, nullptr);
  game.service->IncrementAchievement(ids::achievement_break_50_gold_blocks, 2, nullptr);
  game.service->ReportProgress(ids::achievement_open_first_shuriken_chest, 100.0, nullptr);
  EXPECT_EQ(game.Boards().waiting, 4);
  // An empty outbox alone is not enough: the board that includes this run may arrive in a later
  // poll.
  ASSERT_TRUE(game.PollUntil([&] { return game.Boards().waiting == 0 && game.Boards().global.size() == 2; }));
  const auto accepted = api.accepted();
  ASSERT_EQ(accepted.size(), 4u);
  EXPECT_EQ(accepted[0].path, "/v1/scores");
  EXPECT_EQ(accepted[0].body["score"], 720);
  EXPECT_EQ(accepted[1].body["id"], ids::achievement_break_250_white_blocks);
  EXPECT_EQ(accepted[2].body["id"], ids::achievement_break_50_gold_blocks);
  EXPECT_EQ(accepted[3].path, "/v1/achievements/unlock");
  EXPECT_EQ(game.Boards().lastRunRank, 1);
  EXPECT_TRUE(game.Boards().global[0].me);
  EXPECT_EQ(game.Boards().global[1].name, "Rival");
  // Server progress counts on the achievements screen.
  EXPECT_EQ(game.service->AchievementProgress(ids::achievement_break_250_white_blocks), 31);
  // The local record is kept as before.
  EXPECT_EQ(game.local->BestScore(ids::leaderboard_best_ninjas_of_the_world), 720);
}

// No ticket is taken and no run source set, so the score is marked unranked at once, nothing is
// queued for the server and the local best still changes.
TEST(OnlineGamesService, ARunWithoutATicketStaysLocal) {
  FakeGamesApi api;
  LoopbackServer server(api.Handler());
  TempFolder dir;
  OnlineGame game(dir.path(), server.Url());
  game.SignIn();
  ASSERT_TRUE(game.PollUntil([&] { return game.Online(); }));
  game.service->ReportScore(300, ids::leaderboard_best_ninjas_of_the_world, nullptr);
  EXPECT_TRUE(game.Boards().lastRunUnranked);
  EXPECT_EQ(game.Boards().waiting, 0);
  EXPECT_EQ(game.local->BestScore(ids::leaderboard_best_ninjas_of_the_world), 300);
}

TEST(OnlineGamesService, AServerThatGoesAwayGetsTheQueuedReportsOnceWhenItIsBack) {
  FakeGamesApi api;
  auto server = std::make_unique<LoopbackServer>(api.Handler());
  // Kept for the second server, so that both launches use the same address.
  const int port = server->Port();
  TempFolder dir;
  {
    OnlineGame game(dir.path(), server->Url());
    game.SignIn();
    // Tickets must be in hand before the server stops, since the ranked run below takes one while
    // it is away.
    ASSERT_TRUE(game.PollUntil([&] { return game.Online() && game.Boards().ticketsKept == 4; }));
    server->Stop();
    ReportRankedScore(game, 410);
    game.service->IncrementAchievement(ids::achievement_break_50_immun_blocks, 3, nullptr);
    // Half a second leaves room for more than one try, as the fixture's backoff starts at 0.05 s
    // and is capped at 0.4 s.
    game.PollFor(0.5);
    EXPECT_EQ(game.Boards().status, eng::OnlineBoards::Status::Offline);
    EXPECT_EQ(game.Boards().waiting, 2);
    // Quit while offline: the reports wait in the data folder.
    game.service->Drain(0.2);
  }
  // The new server is built before the assignment destroys the old object, so the port is free
  // only because Stop already closed it.
  server = std::make_unique<LoopbackServer>(api.Handler(), port);
  ASSERT_TRUE(server->Ok());
  OnlineGame later(dir.path(), server->Url());
  EXPECT_EQ(later.Boards().waiting, 2);
  later.SignIn();
  ASSERT_TRUE(later.PollUntil([&] { return later.Boards().waiting == 0; }));
  later.PollFor(0.2);
  ASSERT_EQ(api.accepted().size(), 2u);
  EXPECT_EQ(api.accepted()[0].body["score"], 410);
  // Tries made while the server was down never reached the API, which outlives both servers and so
  // counts a single request.
  EXPECT_EQ(api.Requests("/v1/scores"), 1);
}

// At exit a report in flight gets a moment: an answer inside it takes the report out of the
// outbox; one slower than that leaves it for the next launch, which sends it once.
TEST(OnlineGamesService, AtExitAReportInFlightGetsAMomentAndWhatIsLeftWaits) {
  FakeGamesApi api;
  // Atomic because the test changes it while server threads may read it, and declared before the
  // server so that it outlives them.
  std::atomic<double> delay{0.3};
  api.spoil = [&](const LoopbackServer::Request& r, LoopbackServer::Reply& reply) {
    if (r.target != "/v1/achievements/increment") return;
    reply.how = LoopbackServer::Misbehave::Slow;
    reply.seconds = delay;
  };
  LoopbackServer server(api.Handler());
  TempFolder dir;
  // Sums the steps over every accepted report, so a doubled increment shows up as a larger total.
  const auto stepsArrived = [&] {
    int64_t n = 0;
    for (const auto& a : api.accepted()) n += a.body.value("steps", int64_t{0});
    return n;
  };
  {
    OnlineGame game(dir.path(), server.Url());
    game.SignIn();
    ASSERT_TRUE(game.PollUntil([&] { return game.Online(); }));
    game.service->IncrementAchievement(ids::achievement_break_50_gold_blocks, 4, nullptr);
    game.Poll();
    // The answer takes 0.3 s, inside both the 2 s given here and the fixture's 1 s request
    // timeout.
    game.service->Drain(2.0);
    EXPECT_EQ(game.Boards().waiting, 0) << "answered inside the moment";
    EXPECT_EQ(stepsArrived(), 4);

    // Now the answer outlasts the 0.3 s drain. The API may already hold the 6 steps, yet the game
    // has no answer and must keep the report.
    delay = 3.0;
    game.service->IncrementAchievement(ids::achievement_break_50_gold_blocks, 6, nullptr);
    game.Poll();
    game.service->Drain(0.3);
    EXPECT_EQ(game.Boards().waiting, 1) << "unanswered: it stays queued";
  }
  // Slow with a wait of 0 answers at once; an answer already waiting keeps the 3 s it was given.
  delay = 0;
  OnlineGame later(dir.path(), server.Url());
  EXPECT_EQ(later.Boards().waiting, 1);
  later.SignIn();
  ASSERT_TRUE(later.PollUntil([&] { return later.Boards().waiting == 0; }));
  later.PollFor(0.2);
  // 4 + 6 = 10; counting the late report twice would give 16.
  EXPECT_EQ(stepsArrived(), 10) << "the late answer and the second send count once";
}

// The secret goes to the server at every sign-in: plain http off this machine is said aloud.
TEST(OnlineGamesService, PlainHttpToAnotherMachineIsWarnedOf) {
  // Scheme and host both count: https and loopback hosts stay quiet, and localhost.example shows
  // that a host merely beginning with localhost is not taken for this machine.
  const struct {
    const char* url;
    bool warned;
  } cases[] = {{"http://games.example:8787", true}, {"http://192.168.1.20:8787/", true},
               {"http://127.0.0.1:8787", false}, {"http://localhost:8787", false},
               {"http://[::1]:8787", false}, {"http://localhost.example", true},
               {"https://games.example", false}};
  for (const auto& c : cases) {
    TempFolder dir;
    OnlineGame game(dir.path(), c.url);
    game.service->Activate();
    EXPECT_EQ(game.log.errors.size(), c.warned ? 1u : 0u) << c.url;
  }
}

TEST(OnlineGamesService, SignInThatFailsStillEndsTheAttemptOnce) {
  // Starting and stopping a server gives a port on which nothing listens, so the handler is never
  // called.
  LoopbackServer gone([](const LoopbackServer::Request&) { return LoopbackServer::Reply{}; });
  const std::string url = gone.Url();
  gone.Stop();
  TempFolder dir;
  OnlineGame game(dir.path(), url);
  game.SignIn();
  ASSERT_TRUE(game.PollUntil([&] { return game.signInEnded > 0; }, 3));
  game.PollFor(0.5);  // the retries that follow call nobody
  EXPECT_EQ(game.signInEnded, 1);
  EXPECT_FALSE(game.signedIn);
  EXPECT_EQ(game.Boards().status, eng::OnlineBoards::Status::Offline);
}

TEST(OnlineGamesService, ALinkCodeCarriesThePlayerToAnotherDevice) {
  FakeGamesApi api;
  LoopbackServer server(api.Handler());
  TempFolder phone, desktop;
  OnlineGame a(phone.path(), server.Url());
  // On the heap so that it can be closed before the next launch opens the same folder.
  auto b = std::make_unique<OnlineGame>(desktop.path(), server.Url());
  a.SignIn();
  b->SignIn();
  ASSERT_TRUE(a.PollUntil([&] { return a.Online(); }));
  ASSERT_TRUE(b->PollUntil([&] { return b->Online(); }));
  // Without two different players to begin with, the equal ids below would prove nothing.
  ASSERT_NE(a.Boards().playerId, b->Boards().playerId);
  a.service->RequestLinkCode();
  ASSERT_TRUE(a.PollUntil([&] { return !a.service->LinkCode().empty(); }));
  b->service->ClaimLinkCode(a.service->LinkCode());
  // Only the second device is polled: the claim needs nothing more from the first.
  ASSERT_TRUE(b->PollUntil([&] { return b->Online() && b->Boards().playerId == a.Boards().playerId; }));
  // And it stays that player at the next launch.
  b.reset();
  OnlineGame next(desktop.path(), server.Url());
  next.SignIn();
  ASSERT_TRUE(next.PollUntil([&] { return next.Online(); }));
  EXPECT_EQ(next.Boards().playerId, a.Boards().playerId);
}

}  // namespace
