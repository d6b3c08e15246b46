#pragma once
// The game's nine achievements, kept per player; each report carries a client id so that a
// retried report is counted once.
#include "services/Clock.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

namespace server {

class AchievementService {
 public:
  static constexpr std::int64_t maxSteps = 100000;

  AchievementService(Store& store, Clock clock) : store(store), clock(std::move(clock)) {}

  nlohmann::json List(const Player& player);
  nlohmann::json Increment(const Player& player, const std::string& id, std::int64_t steps, const std::string& clientId);
  nlohmann::json Unlock(const Player& player, const std::string& id, const std::string& clientId);
  // 0 when the id is not one of the nine.
  static std::int64_t Total(const std::string& id);

 private:
  nlohmann::json Add(const Player& player, const std::string& id, std::int64_t steps, const std::string& clientId);

  Store& store;
  Clock clock;
};

}  // namespace server
