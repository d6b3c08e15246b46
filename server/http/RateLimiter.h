#pragma once
// Token buckets by key ("a:" address, "p:" player), kept per instance: a client spread over
// several instances gets at most their sum, which the operator sizes for.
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
  // True when allowed; otherwise the seconds to wait.
  bool Take(const std::string& key, const RateRule& rule, std::int64_t nowMs, int& retryAfter);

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
