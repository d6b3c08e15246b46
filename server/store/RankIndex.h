#pragma once
// An ordered index of a board's bests giving ranks in O(log n); the database stays the truth
// and the index can always be rebuilt from it.
#include "store/RankKey.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct RankedPlayer {
  std::int64_t rank = 0;  // 1-based
  std::string playerId;
  RankKey key;
};

struct RankPage {
  std::int64_t total = 0;
  std::vector<RankedPlayer> top;
  std::optional<RankedPlayer> me;
  std::vector<RankedPlayer> around;
};

class RankIndex {
 public:
  virtual ~RankIndex() = default;
  // Keeps the better of the stored and the given key.
  virtual void Raise(const std::string& board, const std::string& playerId, RankKey key) = 0;
  virtual void Remove(const std::string& board, const std::string& playerId) = 0;
  virtual std::optional<RankedPlayer> Rank(const std::string& board, const std::string& playerId) = 0;
  virtual RankPage Page(const std::string& board, int top, const std::string& playerId, int around) = 0;
};

}  // namespace server
