#pragma once
// The embedded server's rank index: an order-statistic tree per board in this process, filled
// from SQLite when a board is first read. Only one process serves an SQLite file, so nothing
// here is state that another instance would need.
#include "store/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace server {

class MemoryRanks : public RankIndex {
 public:
  using Loader = std::function<void(const std::string& board,
                                    const std::function<void(const std::string&, RankKey)>& add)>;
  explicit MemoryRanks(Loader loader) : loader(std::move(loader)) {}

  void Raise(const std::string& board, const std::string& playerId, RankKey key) override;
  void Remove(const std::string& board, const std::string& playerId) override;
  std::optional<RankedPlayer> Rank(const std::string& board, const std::string& playerId) override;
  RankPage Page(const std::string& board, int top, const std::string& playerId, int around) override;
  // Forgets every board; each is loaded again when next used.
  void Clear();

 private:
  using Tree = __gnu_pbds::tree<RankKey, std::string, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  struct Board {
    Tree order;
    std::unordered_map<std::string, RankKey> keys;
  };
  Board& Loaded(const std::string& board);  // under the unique lock
  template <typename Work>
  auto WithBoard(const std::string& board, Work work);
  static void Put(Board& b, const std::string& playerId, RankKey key);
  static std::optional<RankedPlayer> RankIn(const Board& b, const std::string& playerId);
  static void Slice(const Board& b, std::int64_t from, std::int64_t count, std::vector<RankedPlayer>& out);

  Loader loader;
  std::shared_mutex mutex;
  std::map<std::string, Board> boards;
};

}  // namespace server
