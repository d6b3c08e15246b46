#pragma once
// Token buckets by key ("a:" address, "p:" player), kept in this instance. With several
// instances the buckets are shared in Redis instead (RedisRateLimiter), which falls back on
// these while Redis is away.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

struct RateRule {
  double perSecond = 0;  // 0 is no limit
  double burst = 0;
};

class RateLimiter {
 public:
  virtual ~RateLimiter() = default;
  // True when allowed; otherwise the seconds to wait.
  virtual bool Take(const std::string& key, const RateRule& rule, std::int64_t nowMs, int& retryAfter);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t at = 0;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr std::size_t shardCount = 32;
  static constexpr std::size_t pruneAbove = 100000;
  Shard shards[shardCount];
};

}  // namespace server
