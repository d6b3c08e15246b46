/*
 * Lets a test talk HTTP to a server that runs on a thread of its own. StartServer builds the
 * store, the router on it and the HTTP server on that; TearDown takes them apart in reverse. There
 * is no SetUp here, so a test calls StartServer itself. SignIn then yields the token that Ticket
 * needs, and Score sends both on. Test and server thread share `now`, hence the atomic.
 */
#pragma once
// A whole server in this process on a free loopback port: SQLite in a temporary folder, the
// test verifier, a clock the test moves, and limits the test chooses.
#include "Process.h"
#include "TestClient.h"
#include "TestVerifier.h"

#include "http/HttpServer.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace servertest {

struct SignedIn {
  std::string playerId, token, name;
};

class ServerFixture : public ::testing::Test {
 protected:
  void StartServer(server::Limits limits = server::Limits::None(), server::HttpServerSetup setup = {},
                   server::ScoreVerifier* custom = nullptr) {
    dir = MakeTempDir("shardwick-http-");
    store = server::OpenStore("sqlite:" + dir + "/test.db", "");
    router = std::make_unique<server::Router>(server::RouterSetup{
        *store, custom ? *custom : verifier, [this] { return now.load(); }, limits, 2, std::nullopt});
    // Overrides any port in the caller's setup, so the system picks a free one.
    setup.port = 0;
    http = std::make_unique<server::HttpServer>(*router, setup);
    // Listening comes before the thread starts, so the port is known and clients can connect as
    // soon as StartServer returns.
    http->Listen();
    port = http->Port();
    thread = std::thread([this] { http->Run(); });
  }
  void TearDown() override {
    // Null when a test was skipped or failed before StartServer. Otherwise Run has to be stopped
    // first, or join would wait forever.
    if (http) {
      http->Stop();
      thread.join();
    }
    http.reset();
    router.reset();
    store.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  SignedIn SignIn(TestClient& client, const std::string& secret) {
    Reply r = client.Post("/v1/auth/device", {{"deviceSecret", secret}});
    EXPECT_EQ(r.status, 200) << r.text;
    return {r.body.value("playerId", ""), r.body.value("token", ""), r.body.value("name", "")};
  }
  nlohmann::json Ticket(TestClient& client, const SignedIn& p, bool daily = false) {
    Reply r = client.Post("/v1/tickets", {{"count", 1}, {"daily", daily}}, p.token);
    EXPECT_EQ(r.status, 200) << r.text;
    return r.body["tickets"][0];
  }
  Reply Score(TestClient& client, const SignedIn& p, const nlohmann::json& ticket, std::int64_t score,
              const std::string& key, std::int64_t runMs = 0, std::int64_t seedDelta = 0) {
    // A `seedDelta` other than 0 makes a replay for another seed than the ticket's.
    return client.Post("/v1/scores",
                       {{"ticket", ticket["id"]},
                        {"replay", TestVerifier::Replay(ticket["seed"].get<std::uint64_t>() + seedDelta, score, runMs)},
                        {"score", score}, {"idempotencyKey", key}},
                       p.token);
  }
  // The number at the end keeps secrets apart when the letter repeats: 1 and 27 both give 'b'.
  static std::string Secret(int n) { return std::string(43, 'a' + n % 26) + std::to_string(n); }

  std::atomic<std::int64_t> now{1798182000000};  // 2026-12-25T07:00:00Z
  std::string dir;
  TestVerifier verifier;
  std::unique_ptr<server::Store> store;
  std::unique_ptr<server::Router> router;
  std::unique_ptr<server::HttpServer> http;
  std::thread thread;
  int port = 0;
};

}  // namespace servertest
