#pragma once
// The day's challenge seed and run tickets: a ranked run starts from a seed the server issued.
#include "services/Clock.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace server {

class TicketService {
 public:
  static constexpr std::int64_t validMs = 24LL * 3600 * 1000;
  static constexpr int maxCount = 5;

  TicketService(Store& store, Clock clock) : store(store), clock(std::move(clock)) {}

  nlohmann::json Daily();
  nlohmann::json Issue(const Player& player, int count, bool daily);
  std::uint64_t DailySeed(const std::string& day);

 private:
  Store& store;
  Clock clock;
  std::mutex mutex;
  std::string cachedDay;
  std::uint64_t cachedSeed = 0;
};

}  // namespace server
