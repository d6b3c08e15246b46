#pragma once
// Leaderboard reads: top N, the player's own rank, and the entries around it.
#include "services/Clock.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace server {

class BoardService {
 public:
  static constexpr int maxTop = 100;
  static constexpr int maxAround = 25;

  BoardService(Store& store, Clock clock) : store(store), clock(std::move(clock)) {}

  // kind is "global", "daily" (the day's challenge) or "day" (every run of a UTC day).
  nlohmann::json Read(const std::string& kind, const std::string& day, int top, int around,
                      const std::optional<Player>& player);

 private:
  Store& store;
  Clock clock;
};

}  // namespace server
