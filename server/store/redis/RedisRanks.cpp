/*
 * Ranks players in one Redis sorted set per board, scored by a packed RankKey, with a separate
 * ready mark that says the set is complete. Page runs a script that answers only when the mark is
 * there; otherwise Fill takes a lock, Load copies the board in through the loader, and the mark is
 * set before Page asks again. Raise and Remove write to the set whether or not it is marked.
 * Connections come from a pool and are reported broken after an exception.
 */
#include "store/redis/RedisRanks.h"

#include "common/Crypto.h"
#include "common/Log.h"
#include "store/Store.h"

namespace server {

using redis::Reply;

static std::string SetKey(const std::string& board) { return "sw:board:" + board; }
static std::string ReadyKey(const std::string& board) { return "sw:ready:" + board; }
static std::string LockKey(const std::string& board) { return "sw:fill:" + board; }

// One round trip for a whole board read: the ready mark, the total, the top, and the player's
// rank with the entries around it.
static const char* const pageScript = R"(
if redis.call('EXISTS', KEYS[2]) == 0 then return {0} end
local total = redis.call('ZCARD', KEYS[1])
local top = {}
local n = tonumber(ARGV[1])
if n > 0 then top = redis.call('ZREVRANGE', KEYS[1], 0, n - 1, 'WITHSCORES') end
if ARGV[2] ~= '' then
  local rank = redis.call('ZREVRANK', KEYS[1], ARGV[2])
  if rank then
    local a = tonumber(ARGV[3])
    local from = math.max(rank - a, 0)
    local score = redis.call('ZSCORE', KEYS[1], ARGV[2])
    return {1, total, top, rank, score, from, redis.call('ZREVRANGE', KEYS[1], from, rank + a, 'WITHSCORES')}
  end
end
return {1, total, top, -1}
)";

// Frees the fill lock only while it is still this fill's: a fill that ran past its lease must
// not free the lock another instance has taken since.
static const char* const releaseScript = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)";

// The pool's factory reads host and port at the moment it makes a connection, so none may be made
// before the body has parsed the URL.
RedisRanks::RedisRanks(const std::string& url, Loader loader)
    : loader(std::move(loader)), pool([this] { return std::make_unique<redis::RedisConnection>(host, port); }) {
  redis::ParseRedisUrl(url, host, port);
}

template <typename Work>
auto RedisRanks::WithConnection(Work work) {
  auto lease = pool.Take();
  try {
    return work(*lease);
  } catch (...) {
    // Even an error reply counts: after a throw inside a pipeline, replies may still be unread,
    // and the next user of the connection would take them for its own.
    lease.Broken();
    throw;
  }
}

void RedisRanks::Raise(const std::string& board, const std::string& playerId, RankKey key) {
  char packed[32];
  // "%.0f" writes plain digits, with no exponent or fraction.
  std::snprintf(packed, sizeof packed, "%.0f", key.Packed());
  WithConnection([&](redis::RedisConnection& c) { return c.Command({"ZADD", SetKey(board), "GT", packed, playerId}); });
}

void RedisRanks::Remove(const std::string& board, const std::string& playerId) {
  WithConnection([&](redis::RedisConnection& c) { return c.Command({"ZREM", SetKey(board), playerId}); });
}

void RedisRanks::DropAll() {
  WithConnection([&](redis::RedisConnection& c) {
    std::string cursor = "0";
    do {
      // SCAN may return a key twice or an empty batch. A second DEL does nothing, and only a
      // cursor of "0" ends the walk.
      Reply r = c.Command({"SCAN", cursor, "MATCH", "sw:ready:*", "COUNT", "1000"});
      cursor = std::string(r->element[0]->str, r->element[0]->len);
      for (std::size_t i = 0; i < r->element[1]->elements; ++i) {
        std::string ready(r->element[1]->element[i]->str, r->element[1]->element[i]->len);
        // "sw:ready:" is nine characters, so "sw:ready:daily" leaves "daily". Mark and contents go
        // in one DEL, so no reader finds the mark without its set.
        c.Command({"DEL", ready, "sw:board:" + ready.substr(9)});
      }
    } while (cursor != "0");
    return 0;
  });
}

void RedisRanks::Fill(const std::string& board) {
  std::string token = RandomToken(12);
  bool mine = WithConnection([&](redis::RedisConnection& c) {
    // NX sets the lock only if nobody holds it: a status reply means it is ours, a nil reply that
    // it is taken. The expiry frees it should this process die during the fill.
    Reply r = c.Command({"SET", LockKey(board), token, "NX", "PX", "120000"});
    return r->type == REDIS_REPLY_STATUS;
  });
  // Another instance fills it; this request is answered 503 and retried.
  if (!mine) throw StoreUnavailable("rank index of " + board + " is being rebuilt");
  Log::Info("ranks_fill", {{"board", board}});
  std::size_t count = 0;
  try {
    count = Load(board);
  } catch (...) {
    // A failed fill frees the board at once: held for the whole lease, every read of it would
    // be refused for two minutes after the database came back.
    try {
      WithConnection([&](redis::RedisConnection& c) { return c.Command({"EVAL", releaseScript, "1", LockKey(board), token}); });
    } catch (const StoreUnavailable&) {
      // Redis itself is gone: the lease frees it.
    }
    throw;
  }
  // The mark is written after the last entry, so a half-loaded board is not read as complete. An
  // empty board gets it too, and so is not loaded again on every read.
  WithConnection([&](redis::RedisConnection& c) {
    return c.Pipeline({{"SET", ReadyKey(board), "1"}, {"EVAL", releaseScript, "1", LockKey(board), token}});
  });
  Log::Info("ranks_filled", {{"board", board}, {"entries", count}});
}

std::size_t RedisRanks::Load(const std::string& board) {
  std::vector<std::vector<std::string>> batch;
  std::size_t count = 0;
  auto flush = [&] {
    WithConnection([&](redis::RedisConnection& c) { return c.Pipeline(batch); });
    batch.clear();
  };
  loader(board, [&](const std::string& playerId, RankKey key) {
    char packed[32];
    std::snprintf(packed, sizeof packed, "%.0f", key.Packed());
    // GT matters here as well: a Raise that lands during the load is not lowered by an older row
    // from the database.
    if (batch.empty()) batch.push_back({"ZADD", SetKey(board), "GT"});
    batch.back().push_back(packed);
    batch.back().push_back(playerId);
    // Three words of command and 1000 pairs of score and player make 2003, so 2500 entries go out
    // as 1000, 1000 and, after the loop, 500.
    if (batch.back().size() >= 2003) flush();
    ++count;
  });
  if (!batch.empty()) flush();
  return count;
}

static std::string Str(const redisReply* r) {
  return r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS ? std::string(r->str, r->len) : std::string();
}

// WITHSCORES gives a flat list of player, score, player, score. With firstRank 5, elements 0 and 1
// become rank 5, and elements 2 and 3 rank 6.
static void Entries(const redisReply* list, std::int64_t firstRank, std::vector<RankedPlayer>& out) {
  for (std::size_t i = 0; i + 1 < list->elements; i += 2)
    out.push_back({firstRank + std::int64_t(i / 2), Str(list->element[i]),
                   RankKey::Unpack(std::strtod(Str(list->element[i + 1]).c_str(), nullptr))});
}

RankPage RedisRanks::Page(const std::string& board, int top, const std::string& playerId, int around) {
  for (int attempt = 0;; ++attempt) {
    Reply r = WithConnection([&](redis::RedisConnection& c) {
      return c.Command({"EVAL", pageScript, "2", SetKey(board), ReadyKey(board), std::to_string(top), playerId,
                        std::to_string(around)});
    });
    if (r->element[0]->integer == 0) {
      // One fill per call: if the mark is missing again straight after it, the caller gets an
      // error and not an endless loop.
      if (attempt > 0) throw StoreUnavailable("rank index of " + board + " is not ready");
      Fill(board);
      continue;
    }
    RankPage page;
    page.total = r->element[1]->integer;
    Entries(r->element[2], 1, page.top);
    // A rank of -1 comes with four elements only, so elements 4 to 6 may be read only inside this
    // branch.
    if (r->element[3]->integer >= 0) {
      std::int64_t rank = r->element[3]->integer + 1;
      page.me = RankedPlayer{rank, playerId, RankKey::Unpack(std::strtod(Str(r->element[4]).c_str(), nullptr))};
      // Redis counts from 0 and pages from 1. For a player at 1 with around 3, the script's from
      // is max(1 - 3, 0) = 0, so the list starts at rank 1 and the player is rank 2.
      Entries(r->element[6], r->element[5]->integer + 1, page.around);
    }
    return page;
  }
}

// A top of 0 skips the list of leaders. Like Page, this may fill the board first, or throw while
// another instance fills it.
std::optional<RankedPlayer> RedisRanks::Rank(const std::string& board, const std::string& playerId) {
  return Page(board, 0, playerId, 0).me;
}

}  // namespace server
