/*
 * Reports a player's progress on a fixed table of achievements and adds steps to it. Increment and
 * Unlock both go through Add, which checks the id and the client id before the store is written.
 * The table supplies each total, and the store keeps only what the player has reached.
 */
#include "services/AchievementService.h"

#include "services/ApiError.h"
#include "services/ScoreService.h"

#include <utility>

namespace server {

// The second value is the steps needed. It must stay above 0, because Add takes a total of 0 for
// an unknown id and answers 404.
static constexpr std::pair<const char*, std::int64_t> achievements[] = {
    {"achievement_score_2k_points", 1},
    {"achievement_break_250_white_blocks", 250},
    {"achievement_break_50_debuff_blocks", 50},
    {"achievement_break_50_gold_blocks", 50},
    {"achievement_break_50_immun_blocks", 50},
    {"achievement_open_first_shuriken_chest", 1},
    {"achievement_open_first_tail_chest", 1},
    {"achievement_unlock_all_shurikens", 1},
    {"achievement_unlock_all_tails", 1},
};

std::int64_t AchievementService::Total(const std::string& id) {
  for (auto& [name, total] : achievements)
    if (id == name) return total;
  return 0;
}

static nlohmann::json AchievementJson(const Achievement& a, std::int64_t total) {
  return {{"id", a.id}, {"steps", a.steps}, {"total", total}, {"unlocked", a.unlocked}};
}

// The table drives the answer: its order is kept, an achievement with nothing stored is sent as 0
// steps and locked, and a stored id outside the table is left out.
nlohmann::json AchievementService::List(const Player& player) {
  auto stored = store.Achievements(player.id);
  nlohmann::json out = nlohmann::json::array();
  for (auto& [name, total] : achievements) {
    Achievement a{name, 0, false};
    for (auto& s : stored)
      if (s.id == name) a = s;
    out.push_back(AchievementJson(a, total));
  }
  return {{"achievements", out}};
}

nlohmann::json AchievementService::Add(const Player& player, const std::string& id, std::int64_t steps,
                                       const std::string& clientId) {
  std::int64_t total = Total(id);
  if (total == 0) throw ApiError(404, "not_found", "no such achievement");
  if (!ScoreService::ValidKey(clientId)) throw ApiError(400, "bad_request", "clientId is 16 to 64 characters of [A-Za-z0-9_-]");
  return AchievementJson(store.AddSteps(player.id, id, clientId, steps, total, clock()), total);
}

nlohmann::json AchievementService::Increment(const Player& player, const std::string& id, std::int64_t steps,
                                             const std::string& clientId) {
  if (steps < 0 || steps > maxSteps) throw ApiError(400, "bad_request", "steps is 0 to 100000");
  return Add(player, id, steps, clientId);
}

// Reports the whole total as one step count, 250 for the white blocks. That skips Increment's
// range check, and an unknown id gives 0 here, which Add refuses.
nlohmann::json AchievementService::Unlock(const Player& player, const std::string& id, const std::string& clientId) {
  return Add(player, id, Total(id), clientId);
}

}  // namespace server
