#include "store/redis/RedisRateLimiter.h"

#include "store/Store.h"

#include <cmath>
#include <cstdio>

namespace server {

// KEYS[1] the bucket; ARGV rate per second, burst, now (ms). The time is the caller's, never
// moved back: an instance whose clock is a little behind neither refills nor empties a bucket.
static const char* const takeScript = R"(
local rate, burst, now = tonumber(ARGV[1]), tonumber(ARGV[2]), tonumber(ARGV[3])
local held = redis.call('HMGET', KEYS[1], 't', 'at')
local tokens, at = tonumber(held[1]), tonumber(held[2])
if tokens == nil or at == nil then tokens, at = burst, now end
if now > at then
  tokens = math.min(burst, tokens + (now - at) / 1000 * rate)
  at = now
end
local allowed = 0
if tokens >= 1 then
  tokens = tokens - 1
  allowed = 1
end
redis.call('HSET', KEYS[1], 't', string.format('%.6f', tokens), 'at', string.format('%d', at))
redis.call('PEXPIRE', KEYS[1], math.ceil(burst / rate * 1000) + 1000)
if allowed == 1 then return {1, 0} end
return {0, math.ceil((1 - tokens) / rate)}
)";

RedisRateLimiter::RedisRateLimiter(const std::string& url)
    : pool([this] { return std::make_unique<redis::RedisConnection>(host, port); }) {
  redis::ParseRedisUrl(url, host, port);
}

bool RedisRateLimiter::Take(const std::string& key, const RateRule& rule, std::int64_t nowMs, int& retryAfter) {
  if (rule.perSecond <= 0) return true;
  char rate[32], burst[32];
  std::snprintf(rate, sizeof rate, "%.6f", rule.perSecond);
  std::snprintf(burst, sizeof burst, "%.6f", rule.burst);
  // Once Redis failed, a second on this instance's own buckets before trying it again, so that
  // an unreachable Redis does not add its connect timeout to every request.
  if (nowMs < retryRedisAt) {
    ++fallBacks;
    return RateLimiter::Take(key, rule, nowMs, retryAfter);
  }
  try {
    auto lease = pool.Take();
    try {
      redis::Reply r = lease->Command({"EVAL", takeScript, "1", "sw:rate:" + key, rate, burst, std::to_string(nowMs)});
      if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreUnavailable("unexpected answer from Redis");
      if (r->element[0]->integer == 1) return true;
      retryAfter = std::max(1, int(r->element[1]->integer));
      return false;
    } catch (...) {
      lease.Broken();
      throw;
    }
  } catch (const std::exception&) {
    retryRedisAt = nowMs + 1000;
    ++fallBacks;
    return RateLimiter::Take(key, rule, nowMs, retryAfter);
  }
}

}  // namespace server
