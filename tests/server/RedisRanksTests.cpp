// The rank index's fill lock on the test program's redis-server: a failed fill gives the board
// back at once, and a fill that outlived its lease leaves the next fill's lock alone.
#include "TestServers.h"

#include "store/Store.h"
#include "store/redis/RedisConnection.h"
#include "store/redis/RedisRanks.h"

#include <gtest/gtest.h>

namespace servertest {

namespace {

const char* const kLock = "sw:fill:global";

class RedisRanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestServers& servers = TestServers::instance();
    if (!servers.redisUp()) GTEST_SKIP() << "redis-server not available: " << servers.whyNot();
    servers.FlushRedis();
    std::string host;
    int port = 0;
    server::redis::ParseRedisUrl(servers.RedisUrl(), host, port);
    raw = std::make_unique<server::redis::RedisConnection>(host, port);
  }
  std::string Get(const std::string& key) {
    server::redis::Reply r = raw->Command({"GET", key});
    return r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : "";
  }
  std::unique_ptr<server::redis::RedisConnection> raw;
};

TEST_F(RedisRanksTest, AFailedFillGivesTheBoardBackAtOnce) {
  bool databaseDown = true;
  server::RedisRanks ranks(TestServers::instance().RedisUrl(), [&](const std::string&, const auto& add) {
    if (databaseDown) throw server::StoreUnavailable("the database is not answering");
    add("player-1", server::RankKey{640, 1});
  });
  EXPECT_THROW(ranks.Page("global", 10, "", 0), server::StoreUnavailable);
  EXPECT_EQ(Get(kLock), "") << "the lock outlived the fill that failed";
  databaseDown = false;
  EXPECT_EQ(ranks.Page("global", 10, "", 0).total, 1) << "the next read fills the board";
}

TEST_F(RedisRanksTest, AFillThatOutlivedItsLeaseLeavesAnotherInstancesLockAlone) {
  server::RedisRanks ranks(TestServers::instance().RedisUrl(), [&](const std::string&, const auto& add) {
    // Meanwhile this fill's lease ran out and another instance took the board.
    raw->Command({"SET", kLock, "another-instance", "PX", "120000"});
    add("player-1", server::RankKey{640, 1});
  });
  EXPECT_EQ(ranks.Page("global", 10, "", 0).total, 1);
  EXPECT_EQ(Get(kLock), "another-instance");
}

}  // namespace

}  // namespace servertest
