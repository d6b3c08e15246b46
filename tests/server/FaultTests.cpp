// Faults with real processes: the server killed mid-submit, its database or Redis stopped and
// started again, and two instances sharing one PostgreSQL.
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestClient.h"
#include "TestVerifier.h"

#include <mutex>
#include <thread>

namespace servertest {

class FaultTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip in the base's SetUp returns from that function alone, so it has to be asked for here
    // before going on without a database.
    if (IsSkipped()) return;
    store.reset();  // the servers under test own the database now
    // Kept as a member so that two instances started in one test get the same database and, where
    // there is one, the same Redis.
    args = {"--db", db};
    if (!redis.empty()) args.insert(args.end(), {"--redis", redis});
  }
  // The name picks the log file, so instances in one test need different names to keep their logs
  // apart.
  bool StartHost(ServerProcess& host, const std::string& name) {
    return host.Start(ServerProcess::TestHost(), args, (dir.empty() ? std::string("/tmp") : dir) + "/" + name + ".log");
  }
  std::vector<std::string> args;
};

// One client's runs: each submit is retried with its key until it is acknowledged.
struct Runner {
  // Shared by the client threads, hence atomic, and static, so it outlives a test: the test sets
  // it back to zero before its threads start, or the second backend would begin with the first
  // one's count.
  static inline std::atomic<int> acknowledgedByAll{0};
  std::string token, playerId;
  // Scores that were answered with 200, in the order sent, which is also rising order.
  std::vector<std::int64_t> acknowledged;
  // The server's own total from its latest answer, not a count kept here.
  std::int64_t steps = 0;

  // No answer (status 0) and any 5xx are tried again after 20 ms; a 4xx is a verdict and goes back
  // to the caller. `giveUp` is looked at after the call, so there is always one reply to return.
  static Reply Until(const std::function<Reply()>& call, const std::atomic<bool>& giveUp) {
    for (;;) {
      Reply r = call();
      if ((r.status > 0 && r.status < 500) || giveUp) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void Play(int port, int id, int runs, const std::atomic<bool>& giveUp) {
    TestClient client(port);
    Reply in = Until([&] { return client.Post("/v1/auth/device", {{"deviceSecret", std::string(43, 'k') + std::to_string(id)}}); }, giveUp);
    token = in.body.value("token", "");
    playerId = in.body.value("playerId", "");
    for (int run = 0; run < runs && !giveUp; ++run) {
      // This request has no key. If an answer is lost, the retry takes another ticket and the
      // first is never spent.
      Reply t = Until([&] { return client.Post("/v1/tickets", {{"count", 1}}, token); }, giveUp);
      if (t.status != 200) return;
      nlohmann::json ticket = t.body["tickets"][0];
      // Rising with each run, so a client's last score is its best. Client 1 sends 100 to 159 and
      // client 2 sends 200 to 259: with 60 runs the ranges do not meet.
      std::int64_t score = 100 * id + run;
      // Made once, outside the retried call, so that each attempt carries the same key and the
      // server can tell a retry from a new submit.
      std::string key = "run-" + std::to_string(id) + "-" + std::to_string(run) + "-0000000000";
      Reply s = Until([&] {
        return client.Post("/v1/scores", {{"ticket", ticket["id"]}, {"replay", TestVerifier::Replay(ticket["seed"], score)},
                                          {"score", score}, {"idempotencyKey", key}}, token);
      }, giveUp);
      if (s.status != 200) return;
      EXPECT_EQ(s.body["score"], score) << "a retry must get the first answer";
      acknowledged.push_back(score);
      ++acknowledgedByAll;
      Reply a = Until([&] {
        return client.Post("/v1/achievements/increment", {{"id", "achievement_break_250_white_blocks"}, {"steps", 1},
                                                          {"clientId", key + "-a"}}, token);
      }, giveUp);
      // Overwritten, never added to: an increment counted twice across a kill would leave 61 after
      // 60 runs, and a lost one 59.
      if (a.status == 200) steps = a.body["steps"];
    }
  }
};

TEST_P(FaultTest, AKilledServerLosesNoAcknowledgedScoreAndRetriesDoubleNone) {
  ServerProcess host;
  ASSERT_TRUE(StartHost(host, "killed"));
  // 360 submits in all, so the kills fall once 120 and 240 have been acknowledged.
  constexpr int clients = 6, runs = 60;
  Runner::acknowledgedByAll = 0;
  std::vector<Runner> runners(clients);
  std::atomic<bool> giveUp{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) threads.emplace_back([&, i] { runners[i].Play(host.port, i + 1, runs, giveUp); });
  // Kill it twice in the middle of the traffic, and bring it back each time.
  for (int kill = 0; kill < 2; ++kill) {
    // At a third and at two thirds of the traffic.
    int mark = (kill + 1) * clients * runs / 3;
    while (Runner::acknowledgedByAll < mark) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be caught, so no shutdown code runs and what survives is what had reached the
    // database.
    host.StopWith(SIGKILL);
    // The clients were given the port by value at the start, so the server has to come back on the
    // same one for their retries to reach it.
    ASSERT_TRUE(host.Restart()) << ReadFile(host.log);
  }
  for (auto& t : threads) t.join();
  TestClient client(host.port);
  for (auto& r : runners) {
    // A runner stops early on a 4xx; without this check its shorter list could still agree with
    // the board.
    ASSERT_EQ(r.acknowledged.size(), std::size_t(runs));
    Reply board = client.Get("/v1/boards/global?top=0&around=0", r.token);
    EXPECT_EQ(board.body["me"]["score"], r.acknowledged.back());
    EXPECT_EQ(r.steps, runs) << "an increment was counted twice or lost";
  }
  EXPECT_EQ(client.Get("/v1/boards/global").body["total"], clients);
}

// SQLite lives in the server's own process, and one file is served by one instance.
class PostgresFaultTest : public FaultTest {};

TEST_P(PostgresFaultTest, TheDatabaseOrRedisAwayAnswers503AndTheServerRecoversByItself) {
  auto& servers = TestServers::instance();
  ServerProcess host;
  ASSERT_TRUE(StartHost(host, "outage"));
  TestClient client(host.port);
  Reply in = client.Post("/v1/auth/device", {{"deviceSecret", std::string(43, 'o')}});
  std::string token = in.body["token"];
  // Takes a fresh ticket each time and builds the key from `n`, so a second call with the same `n`
  // would be a reused key on a new ticket.
  auto submit = [&](int n) {
    nlohmann::json t = client.Post("/v1/tickets", {{"count", 1}}, token).body["tickets"][0];
    return client.Post("/v1/scores", {{"ticket", t["id"]}, {"replay", TestVerifier::Replay(t["seed"], n)}, {"score", n},
                                      {"idempotencyKey", "outage-key-000000" + std::to_string(n)}}, token);
  };
  ASSERT_EQ(submit(10).status, 200);
  // Up to 300 tries, 100 ms apart, so about half a minute. While waiting, 503 is the one failure
  // allowed; a 500 or a 401 fails the test. If time runs out, an empty reply comes back and the
  // caller's check fails on it.
  auto waitFor200 = [&](const std::function<Reply()>& call) {
    for (int i = 0; i < 300; ++i) {
      Reply r = call();
      if (r.status == 200) return r;
      EXPECT_EQ(r.status, 503) << r.text;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Reply{};
  };

  servers.StopPostgres();
  Reply down = client.Get("/v1/me", token);
  // Not 401: with the database away the token cannot be looked up, which says nothing against the
  // token.
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.body["error"]["code"], "unavailable");
  EXPECT_FALSE(down.headers["Retry-After"].empty());
  EXPECT_EQ(client.Post("/v1/tickets", {{"count", 1}}, token).status, 503);
  servers.StartPostgres();
  // The server process was not restarted, so it has to find its own way back to the database.
  EXPECT_EQ(waitFor200([&] { return client.Get("/v1/me", token); }).status, 200);

  // A score nearly taken while Redis is away: the database has it, the client is told 503,
  // and its retry after the restart (Redis comes back empty) finds it ranked.
  ASSERT_EQ(submit(20).status, 200);
  // Taken while Redis is still up, so the outage meets the submit alone. The body is kept and sent
  // again unchanged, with the same key.
  nlohmann::json t = client.Post("/v1/tickets", {{"count", 1}}, token).body["tickets"][0];
  servers.StopRedis();
  nlohmann::json body = {{"ticket", t["id"]}, {"replay", TestVerifier::Replay(t["seed"], 30)}, {"score", 30},
                         {"idempotencyKey", "outage-key-redis-0001"}};
  Reply away = client.Post("/v1/scores", body, token);
  EXPECT_EQ(away.status, 503);
  EXPECT_EQ(client.Get("/v1/boards/global").status, 503);
  servers.StartRedis();
  Reply retried = waitFor200([&] { return client.Post("/v1/scores", body, token); });
  EXPECT_EQ(retried.body["best"], 30);
  Reply board = waitFor200([&] { return client.Get("/v1/boards/global", token); });
  EXPECT_EQ(board.body["me"]["score"], 30);
  EXPECT_EQ(board.body["total"], 1);
}

TEST_P(PostgresFaultTest, TwoInstancesOnOneDatabaseShowOneBoard) {
  ServerProcess a, b;
  ASSERT_TRUE(StartHost(a, "instance-a"));
  ASSERT_TRUE(StartHost(b, "instance-b"));
  TestClient ca(a.port), cb(b.port);
  for (int i = 0; i < 20; ++i) {
    TestClient& signIn = i % 2 ? ca : cb;
    TestClient& play = i % 2 ? cb : ca;  // a ticket from one instance, its score to the other
    std::string token = signIn.Post("/v1/auth/device", {{"deviceSecret", std::string(43, 'i') + std::to_string(i)}}).body["token"];
    nlohmann::json t = signIn.Post("/v1/tickets", {{"count", 1}}, token).body["tickets"][0];
    // Twenty players share eleven possible scores, so there are ties: players 0 and 11 both get 0,
    // players 1 and 12 both get 7. Both instances must order equals alike for the two lists to
    // match.
    int score = (i * 7) % 11;
    ASSERT_EQ(play.Post("/v1/scores", {{"ticket", t["id"]}, {"replay", TestVerifier::Replay(t["seed"], score)},
                                       {"score", score}, {"idempotencyKey", "two-instances-00" + std::to_string(i)}},
                        token).status, 200);
  }
  Reply fromA = ca.Get("/v1/boards/global?top=20"), fromB = cb.Get("/v1/boards/global?top=20");
  EXPECT_EQ(fromA.body["total"], 20);
  EXPECT_EQ(fromA.body["top"], fromB.body["top"]);
  EXPECT_EQ(ca.Get("/v1/daily").body, cb.Get("/v1/daily").body);
}

INSTANTIATE_TEST_SUITE_P(Backends, FaultTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);
// The outage and two-instance tests run on PostgreSQL alone; a suite derived from FaultTest does
// not repeat the tests defined on its parent.
INSTANTIATE_TEST_SUITE_P(Backends, PostgresFaultTest, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace servertest
