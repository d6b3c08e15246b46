#pragma once
// Rate limits that hold across every instance: each bucket is a Redis hash, taken from by one
// script, so a client spread over many instances by a load balancer gets the limit once, not
// once an instance. While Redis is away each instance falls back on its own buckets: a limit
// must not turn an outage of the index into an outage of everything.
#include "common/RateLimiter.h"
#include "store/Pool.h"
#include "store/redis/RedisConnection.h"

#include <atomic>

namespace server {

class RedisRateLimiter : public RateLimiter {
 public:
  explicit RedisRateLimiter(const std::string& url);
  bool Take(const std::string& key, const RateRule& rule, std::int64_t nowMs, int& retryAfter) override;
  // Takes answered from this instance's own buckets because Redis could not be reached.
  std::int64_t FallBacks() const { return fallBacks; }

 private:
  std::string host;
  int port = 6379;
  Pool<redis::RedisConnection> pool;
  std::atomic<std::int64_t> fallBacks{0};
  std::atomic<std::int64_t> retryRedisAt{0};
};

}  // namespace server
