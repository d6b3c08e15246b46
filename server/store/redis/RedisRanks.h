#pragma once
// Ranks for many instances: one Redis sorted set per board (ZADD GT keeps a player's best,
// ZREVRANK gives the rank in O(log n)). The database is the truth: a board whose "ready" mark
// is missing (Redis restarted empty, or the operator asked) is filled again from it.
#include "store/Pool.h"
#include "store/RankIndex.h"
#include "store/redis/RedisConnection.h"

#include <functional>

namespace server {

class RedisRanks : public RankIndex {
 public:
  using Loader = std::function<void(const std::string& board,
                                    const std::function<void(const std::string&, RankKey)>& add)>;
  RedisRanks(const std::string& url, Loader loader);

  void Raise(const std::string& board, const std::string& playerId, RankKey key) override;
  void Remove(const std::string& board, const std::string& playerId) override;
  std::optional<RankedPlayer> Rank(const std::string& board, const std::string& playerId) override;
  RankPage Page(const std::string& board, int top, const std::string& playerId, int around) override;
  // Forgets every board's ready mark and contents; each is filled again when next read.
  void DropAll();

 private:
  template <typename Work>
  auto WithConnection(Work work);
  void Fill(const std::string& board);
  // Adds every entry of the board from the database; how many.
  std::size_t Load(const std::string& board);

  std::string host;
  int port = 6379;
  Loader loader;
  Pool<redis::RedisConnection> pool;
};

}  // namespace server
