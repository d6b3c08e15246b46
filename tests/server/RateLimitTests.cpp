// Rate limits shared in Redis: instances behind one load balancer draw from the same bucket, and
// while Redis is away each instance limits on its own instead of refusing or failing.
#include "TestServers.h"

#include "store/redis/RedisRateLimiter.h"

#include <gtest/gtest.h>

namespace servertest {

class SharedRateLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestServers::instance().redisUp()) GTEST_SKIP() << "Redis not available: " << TestServers::instance().whyNot();
    TestServers::instance().FlushRedis();
  }
  static constexpr std::int64_t t0 = 1798182000000;
  const server::RateRule rule{1, 3};  // a request a second, three at once
};

TEST_F(SharedRateLimitTest, InstancesDrawFromOneBucket) {
  server::RedisRateLimiter a(TestServers::instance().RedisUrl()), b(TestServers::instance().RedisUrl());
  int retryAfter = 0;
  EXPECT_TRUE(a.Take("a:203.0.113.9", rule, t0, retryAfter));
  EXPECT_TRUE(b.Take("a:203.0.113.9", rule, t0, retryAfter));
  EXPECT_TRUE(a.Take("a:203.0.113.9", rule, t0, retryAfter));
  EXPECT_FALSE(b.Take("a:203.0.113.9", rule, t0 + 100, retryAfter));
  EXPECT_EQ(retryAfter, 1);
  EXPECT_TRUE(b.Take("a:203.0.113.10", rule, t0 + 100, retryAfter)) << "another key has its own bucket";
  // A second refills one; an instance whose clock is behind neither refills nor drains it.
  EXPECT_TRUE(a.Take("a:203.0.113.9", rule, t0 + 1100, retryAfter));
  EXPECT_FALSE(b.Take("a:203.0.113.9", rule, t0 + 600, retryAfter));
  EXPECT_EQ(a.FallBacks() + b.FallBacks(), 0);
}

TEST_F(SharedRateLimitTest, WithRedisAwayEachInstanceLimitsOnItsOwn) {
  server::RedisRateLimiter a(TestServers::instance().RedisUrl());
  int retryAfter = 0;
  EXPECT_TRUE(a.Take("p:kit", rule, t0, retryAfter));
  TestServers::instance().StopRedis();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(a.Take("p:kit", rule, t0 + 10, retryAfter)) << i;
  EXPECT_FALSE(a.Take("p:kit", rule, t0 + 10, retryAfter));
  EXPECT_GE(a.FallBacks(), 4);
  TestServers::instance().StartRedis();
  // Back on the shared bucket once Redis answers again (after the second of not asking it).
  EXPECT_TRUE(a.Take("p:kit", rule, t0 + 1100, retryAfter));
  std::int64_t fallBacks = a.FallBacks();
  EXPECT_TRUE(a.Take("p:kit", rule, t0 + 1100, retryAfter));
  EXPECT_EQ(a.FallBacks(), fallBacks);
}

}  // namespace servertest
