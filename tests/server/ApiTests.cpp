/*
 * Drives the server's HTTP API in one process, from a client's requests to the JSON that comes
 * back. The path is the same in most tests: a device secret buys a token, the token buys a ticket
 * with a seed, and a score is sent with that ticket, a replay of its seed and a key for retries.
 * The clock is the fixture's `now`, in milliseconds, which moves when a test adds to it, so a day
 * passes at once. Two further fixtures start the server with another verifier, one that is
 * unavailable and one that is slow, to see what becomes of the ticket or the request.
 */
#include "ServerFixture.h"

namespace servertest {

class ApiTest : public ServerFixture {
 protected:
  void SetUp() override { StartServer(); }
};

// The secret is the identity and the token just a session: signing in twice with one secret gives
// the same player id but two different tokens.
TEST_F(ApiTest, ADeviceSignsInAsOnePlayerWhoCanRenameThemself) {
  TestClient client(port);
  SignedIn first = SignIn(client, Secret(1));
  SignedIn again = SignIn(client, Secret(1));
  EXPECT_EQ(first.playerId, again.playerId);
  EXPECT_NE(first.token, again.token);
  EXPECT_FALSE(first.name.empty());
  EXPECT_EQ(client.Get("/v1/me", first.token).body["playerId"], first.playerId);

  struct Case { std::string name; int status; std::string kept; };
  // A name is trimmed before it is judged, so "  Kit  " is kept as "Kit" and three spaces count as
  // empty. Twenty characters pass and twenty-one do not. Control characters, direction marks such
  // as U+202E and the zero-width space are refused rather than stripped, since they would let a
  // name disturb the text around it or look like another one.
  const Case cases[] = {
      {"  Kit  ", 200, "Kit"}, {"Zoë 日本", 200, "Zoë 日本"}, {"", 400, ""}, {"   ", 400, ""},
      {std::string(21, 'x'), 400, ""}, {std::string(20, 'x'), 200, std::string(20, 'x')},
      {"A\u202eB", 400, ""}, {"A\u2066B", 400, ""}, {"A\u200bB", 400, ""}, {"A\x07", 400, ""}, {"A\u0085", 400, ""},
  };
  for (const Case& c : cases) {
    Reply r = client.Send("PATCH", "/v1/me", nlohmann::json{{"name", c.name}}.dump(), first.token);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status == 200) EXPECT_EQ(r.body["name"], c.kept);
    else EXPECT_EQ(r.body["error"]["code"], "bad_request");
  }
  // Written out by hand because a lone 0xFF is not UTF-8, and the JSON library's dump() throws on
  // such a string instead of sending it.
  EXPECT_EQ(client.Send("PATCH", "/v1/me", "{\"name\":\"A\xff\"}", first.token).status, 400);
  EXPECT_EQ(client.Post("/v1/auth/device", {{"deviceSecret", "short"}}).status, 400);
  EXPECT_EQ(client.Get("/v1/me").body["error"]["code"], "unauthorized");
  EXPECT_EQ(client.Get("/v1/me", "not-a-token").status, 401);
}

TEST_F(ApiTest, AScoreIsRankedOnlyFromItsOwnUnusedTicketWithAReplayThatReproducesIt) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1)), b = SignIn(client, Secret(2));
  nlohmann::json t1 = Ticket(client, a);
  // A ticket must be at least as old as the run it is spent on: after 60000 ms a run of 30000 ms
  // fits.
  now += 60000;
  Reply ok = Score(client, a, t1, 640, "key-0000000000000001", 30000);
  ASSERT_EQ(ok.status, 200) << ok.text;
  EXPECT_EQ(ok.body["accepted"], true);
  EXPECT_EQ(ok.body["best"], 640);
  EXPECT_EQ(ok.body["global"]["rank"], 1);
  EXPECT_TRUE(ok.body["daily"].is_null());
  // The retry gets the first answer; the same ticket under another key does not count again.
  EXPECT_EQ(Score(client, a, t1, 640, "key-0000000000000001", 30000).body, ok.body);
  EXPECT_EQ(Score(client, a, t1, 640, "key-0000000000000002", 30000).body["error"]["code"], "ticket_used");

  // `runMs` and `seedDelta` bend the replay away from what the ticket allows, and `advance` is how
  // far the clock moves between taking the ticket and spending it.
  struct Case { const char* why; std::int64_t runMs, seedDelta, claimed, advance; const char* code; };
  // One thing is wrong per row, so the code names its cause. In the second row a run of 120000 ms
  // is claimed on a ticket 60000 ms old; in the third the ticket is exactly 86400000 ms old, which
  // already counts as expired.
  const Case refusals[] = {
      {"another seed", 0, 1, 100, 0, "replay_mismatch"},
      {"a run longer than the ticket's age", 120000, 0, 100, 60000, "ticket_too_soon"},
      {"a ticket a day old", 0, 0, 100, 24LL * 3600 * 1000, "ticket_expired"},
  };
  // Starting at 10 keeps the keys as long as those above and apart from them: three rows use two
  // keys each, 10 to 15. The second submit needs a new key, or it would be a retry of the first
  // and not a test of the ticket.
  int n = 10;
  for (const Case& c : refusals) {
    nlohmann::json t = Ticket(client, a);
    now += c.advance;
    Reply r = Score(client, a, t, c.claimed, "key-00000000000000" + std::to_string(n++), c.runMs, c.seedDelta);
    EXPECT_EQ(r.status, 422) << c.why;
    EXPECT_EQ(r.body["error"]["code"], c.code) << c.why;
    // A refused ticket is spent.
    EXPECT_EQ(Score(client, a, t, c.claimed, "key-00000000000000" + std::to_string(n++)).body["error"]["code"],
              "ticket_used") << c.why;
  }
  nlohmann::json t2 = Ticket(client, a);
  // The replay is good for 100 while the claim is 900, so the server has to compare the claim with
  // what the replay yields.
  Reply lie = client.Post("/v1/scores", {{"ticket", t2["id"]}, {"replay", TestVerifier::Replay(t2["seed"], 100)},
                                         {"score", 900}, {"idempotencyKey", "key-lie-000000000"}}, a.token);
  EXPECT_EQ(lie.body["error"]["code"], "replay_mismatch");
  nlohmann::json t3 = Ticket(client, a);
  // The ticket was issued to the first player and is sent by the second, who is told it is
  // invalid.
  EXPECT_EQ(Score(client, b, t3, 5, "key-not-mine-00000").body["error"]["code"], "ticket_invalid");
  Reply junk = client.Post("/v1/scores", {{"ticket", t3["id"]}, {"replay", "%%%"}, {"score", 5},
                                          {"idempotencyKey", "key-junk-000000000"}}, a.token);
  EXPECT_EQ(junk.body["error"]["code"], "replay_invalid");

  // The daily challenge: the day's seed for everyone, its own board.
  nlohmann::json daily = client.Get("/v1/daily").body;
  nlohmann::json d1 = Ticket(client, b, true);
  EXPECT_EQ(d1["seed"], daily["seed"]);
  Reply dailyScore = Score(client, b, d1, 300, "key-daily-00000000");
  ASSERT_EQ(dailyScore.status, 200) << dailyScore.text;
  EXPECT_EQ(dailyScore.body["daily"]["rank"], 1);
  // A daily run counts on the global board too, where 300 stands second to the other player's 640.
  EXPECT_EQ(dailyScore.body["global"]["rank"], 2);

  Reply global = client.Get("/v1/boards/global?top=10&around=1", b.token);
  ASSERT_EQ(global.status, 200);
  EXPECT_EQ(global.body["total"], 2);
  EXPECT_EQ(global.body["top"][0]["playerId"], a.playerId);
  EXPECT_EQ(global.body["me"]["rank"], 2);
  // One neighbour on either side is asked for, but the player is last of two, so the list holds
  // the one above and the player.
  EXPECT_EQ(global.body["around"].size(), 2u);
  Reply board = client.Get("/v1/boards/daily?day=" + daily["day"].get<std::string>());
  EXPECT_EQ(board.body["total"], 1);
  // Boards can be read without a token; there is then no player to place, and `me` is null.
  EXPECT_TRUE(board.body["me"].is_null());
  // Well formed but not a day of the calendar, so checking the pattern alone would let it through.
  EXPECT_EQ(client.Get("/v1/boards/daily?day=2026-02-30").status, 400);
  EXPECT_EQ(client.Get("/v1/boards/global?top=1000").status, 400);
}

TEST_F(ApiTest, AchievementReportsCountOnceEachAndStopAtTheirTotals) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1));
  Reply list = client.Get("/v1/achievements", a.token);
  ASSERT_EQ(list.body["achievements"].size(), 9u);
  // `id` here is the client's key for one report, not the achievement's. Sending 30 twice under
  // one key stays at 30; another 30 under a new key would make 60 and stops at the total of 50.
  auto increment = [&](std::int64_t steps, const std::string& id) {
    return client.Post("/v1/achievements/increment",
                       {{"id", "achievement_break_50_gold_blocks"}, {"steps", steps}, {"clientId", id}}, a.token);
  };
  EXPECT_EQ(increment(30, "client-0000000001").body["steps"], 30);
  EXPECT_EQ(increment(30, "client-0000000001").body["steps"], 30);
  Reply full = increment(30, "client-0000000002");
  EXPECT_EQ(full.body["steps"], 50);
  EXPECT_EQ(full.body["unlocked"], true);
  EXPECT_EQ(full.body["total"], 50);
  Reply one = client.Post("/v1/achievements/unlock", {{"id", "achievement_unlock_all_tails"}, {"clientId", "client-0000000003"}}, a.token);
  EXPECT_EQ(one.body["unlocked"], true);
  EXPECT_EQ(one.body["steps"], 1);
  EXPECT_EQ(increment(-1, "client-0000000004").status, 400);
  EXPECT_EQ(increment(1, "short").status, 400);
  EXPECT_EQ(client.Post("/v1/achievements/unlock", {{"id", "nope"}, {"clientId", "client-0000000005"}}, a.token).status, 404);
}

// With the 50 gone, the player with 40 moves up to first. The last check signs in with the deleted
// player's secret and must get a new id, so nothing of the old account is revived.
TEST_F(ApiTest, APlayerWhoDeletesTheirAccountIsGoneFromEverywhere) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1)), b = SignIn(client, Secret(2));
  ASSERT_EQ(Score(client, a, Ticket(client, a), 50, "key-a-00000000000").status, 200);
  ASSERT_EQ(Score(client, b, Ticket(client, b), 40, "key-b-00000000000").status, 200);
  EXPECT_EQ(client.Send("DELETE", "/v1/me", "", a.token).status, 204);
  EXPECT_EQ(client.Get("/v1/me", a.token).status, 401);
  Reply board = client.Get("/v1/boards/global", b.token);
  EXPECT_EQ(board.body["total"], 1);
  EXPECT_EQ(board.body["me"]["rank"], 1);
  EXPECT_NE(SignIn(client, Secret(1)).playerId, a.playerId);
}

TEST_F(ApiTest, HealthAndMetricsAreServed) {
  TestClient client(port);
  EXPECT_EQ(client.Get("/healthz").body["status"], "ok");
  client.Get("/v1/daily");
  Reply metrics = client.Get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  // The one daily request made above is what makes this count exactly 1. The +Inf bucket is
  // cumulative and so shows the same number.
  EXPECT_NE(metrics.text.find("shardwick_requests_total{route=\"daily\",status=\"200\"} 1"), std::string::npos) << metrics.text;
  EXPECT_NE(metrics.text.find("shardwick_request_seconds_bucket{route=\"daily\",le=\"+Inf\"} 1"), std::string::npos);
}

class NoVerifierTest : public ServerFixture {
 protected:
  void SetUp() override { StartServer(server::Limits::None(), {}, &unavailable); }
  // Handed to the server by address. As a member of the derived class it is destroyed before the
  // base's members, so the server must be stopped in TearDown and not left to the destructor.
  server::UnavailableVerifier unavailable;
};

TEST_F(NoVerifierTest, WithoutAVerifierNoScoreIsTakenAndTheTicketIsKept) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1));
  nlohmann::json t = Ticket(client, a);
  Reply r = Score(client, a, t, 10, "key-0000000000000001");
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.body["error"]["code"], "verifier_unavailable");
  EXPECT_FALSE(r.headers["Retry-After"].empty());
  // Looked up in the store itself: the refusal was not the player's doing, so the ticket must
  // remain good for a later try.
  EXPECT_FALSE(store->FindTicket(t["id"])->used);
  EXPECT_EQ(client.Get("/v1/boards/global").body["total"], 0);
}

// Holds every verification for a while, so a request is surely in flight.
class SlowVerifier : public TestVerifier {
 public:
  server::VerifyOutcome Verify(std::string_view text) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return TestVerifier::Verify(text);
  }
};

class DrainTest : public ServerFixture {
 protected:
  void SetUp() override { StartServer(server::Limits::None(), {}, &slow); }
  SlowVerifier slow;
};

TEST_F(DrainTest, StoppingFinishesTheRequestsInFlightAndTakesNoNewOnes) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1));
  nlohmann::json t = Ticket(client, a);
  Reply inFlight;
  std::thread submit([&] { inFlight = Score(client, a, t, 12, "key-0000000000000001"); });
  // Long enough for the request to reach the verifier, and well short of the 400 ms it is held
  // there, so Stop() lands in the middle of it.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  http->Stop();
  // The order matters: the server's thread ends after the drain, the client's thread has then
  // written `inFlight`, and just after that join may this thread read it.
  thread.join();
  submit.join();
  http.reset();
  EXPECT_EQ(inFlight.status, 200) << inFlight.text;
  EXPECT_EQ(inFlight.headers["Connection"], "close");
  // Status 0 means no HTTP answer came at all, as the port no longer takes connections.
  EXPECT_EQ(TestClient(port).Get("/healthz").status, 0);
}

}  // namespace servertest
