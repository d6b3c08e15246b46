#include "common/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {

bool RateLimiter::Take(const std::string& key, const RateRule& rule, std::int64_t nowMs, int& retryAfter) {
  if (rule.perSecond <= 0) return true;
  Shard& shard = shards[std::hash<std::string>{}(key) % shardCount];
  std::lock_guard lock(shard.mutex);
  if (shard.buckets.size() > pruneAbove) {
    // Buckets that have refilled carry no information; dropping them bounds the memory a
    // flood of fresh addresses can take.
    std::erase_if(shard.buckets, [&](auto& entry) {
      return double(nowMs - entry.second.at) / 1000.0 * rule.perSecond >= rule.burst;
    });
  }
  auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{rule.burst, nowMs});
  Bucket& b = it->second;
  b.tokens = std::min(rule.burst, b.tokens + double(std::max<std::int64_t>(0, nowMs - b.at)) / 1000.0 * rule.perSecond);
  b.at = nowMs;
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return true;
  }
  retryAfter = std::max(1, int(std::ceil((1 - b.tokens) / rule.perSecond)));
  return false;
}

}  // namespace server
