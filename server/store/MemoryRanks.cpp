/*
 * Keeps each board twice: a tree ordered by key, which gives ranks and slices, and a map from
 * player to key, which finds a player's place in that tree. Both must change together under the
 * unique lock. Boards are filled by the loader on first use, and reads of a loaded board share the
 * lock.
 */
#include "store/MemoryRanks.h"

#include <algorithm>

namespace server {

MemoryRanks::Board& MemoryRanks::Loaded(const std::string& board) {
  auto found = boards.find(board);
  if (found != boards.end()) return found->second;
  Board& b = boards[board];
  loader(board, [&b](const std::string& playerId, RankKey key) { Put(b, playerId, key); });
  return b;
}

void MemoryRanks::Put(Board& b, const std::string& playerId, RankKey key) {
  auto found = b.keys.find(playerId);
  if (found != b.keys.end()) {
    // Smaller is better: over a stored score of 100 at seq 5, 100 at seq 9 is ignored and 120 at
    // seq 9 replaces it. The old key must leave the tree before it is overwritten, as it is the
    // only way to find that entry.
    if (!(key < found->second)) return;
    b.order.erase(found->second);
    found->second = key;
  } else {
    b.keys.emplace(playerId, key);
  }
  b.order.insert({key, playerId});
}

void MemoryRanks::Raise(const std::string& board, const std::string& playerId, RankKey key) {
  std::unique_lock lock(mutex);
  Put(Loaded(board), playerId, key);
}

void MemoryRanks::Remove(const std::string& board, const std::string& playerId) {
  std::unique_lock lock(mutex);
  auto found = boards.find(board);
  // A board not loaded needs no change here, and is not loaded just to remove from it.
  if (found == boards.end()) return;
  Board& b = found->second;
  auto key = b.keys.find(playerId);
  if (key == b.keys.end()) return;
  b.order.erase(key->second);
  b.keys.erase(key);
}

void MemoryRanks::Clear() {
  std::unique_lock lock(mutex);
  boards.clear();
}

std::optional<RankedPlayer> MemoryRanks::RankIn(const Board& b, const std::string& playerId) {
  auto key = b.keys.find(playerId);
  if (key == b.keys.end()) return std::nullopt;
  // order_of_key counts the keys strictly before this one, so the best has 0 and rank 1.
  return RankedPlayer{std::int64_t(b.order.order_of_key(key->second)) + 1, playerId, key->second};
}

void MemoryRanks::Slice(const Board& b, std::int64_t from, std::int64_t count, std::vector<RankedPlayer>& out) {
  from = std::max<std::int64_t>(from, 0);
  auto it = b.order.find_by_order(from);
  for (std::int64_t i = 0; i < count && it != b.order.end(); ++i, ++it)
    out.push_back({from + i + 1, it->second, it->first});
}

template <typename Work>
auto MemoryRanks::WithBoard(const std::string& board, Work work) {
  {
    std::shared_lock lock(mutex);
    auto found = boards.find(board);
    if (found != boards.end()) return work(found->second);
  }
  // Another thread may load the board between the two locks, so Loaded looks it up again.
  std::unique_lock lock(mutex);
  return work(Loaded(board));
}

std::optional<RankedPlayer> MemoryRanks::Rank(const std::string& board, const std::string& playerId) {
  return WithBoard(board, [&](const Board& b) { return RankIn(b, playerId); });
}

RankPage MemoryRanks::Page(const std::string& board, int top, const std::string& playerId, int around) {
  return WithBoard(board, [&](const Board& b) {
    RankPage page;
    page.total = std::int64_t(b.order.size());
    Slice(b, 0, top, page.top);
    if (!playerId.empty()) page.me = RankIn(b, playerId);
    if (page.me) {
      std::int64_t from = page.me->rank - 1 - around;
      // A window that starts above the board is shortened by the overhang: rank 2 with 3 around
      // gives from = -2 and a count of 7 - 2 = 5, so ranks 1 to 5.
      Slice(b, from, 2 * around + 1 + std::min<std::int64_t>(from, 0), page.around);
    }
    return page;
  });
}

}  // namespace server
