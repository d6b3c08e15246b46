/*
 * Hands out the seeds ranked runs start from: one shared by a whole day, or a fresh one per
 * ticket. Issue stores its tickets before it returns them, and daily tickets take their seed from
 * the same cached lookup that Daily uses.
 */
#include "services/TicketService.h"

#include "common/Crypto.h"
#include "common/Time.h"
#include "services/ApiError.h"

namespace server {

// The game takes a 32-bit seed.
static std::uint64_t NewSeed() { return RandomU64() & 0xffffffffu; }

std::uint64_t TicketService::DailySeed(const std::string& day) {
  {
    std::lock_guard lock(mutex);
    if (day == cachedDay) return cachedSeed;
  }
  // The lock is not held during the store call, so threads may miss together; each caches what the
  // store returned, not the seed it offered.
  std::uint64_t seed = store.DailySeed(day, NewSeed());
  std::lock_guard lock(mutex);
  cachedDay = day;
  cachedSeed = seed;
  return seed;
}

nlohmann::json TicketService::Daily() {
  std::string day = DayOf(clock());
  return {{"day", day}, {"seed", DailySeed(day)}};
}

nlohmann::json TicketService::Issue(const Player& player, int count, bool daily) {
  if (count < 1 || count > maxCount) throw ApiError(400, "bad_request", "count is 1 to 5");
  std::int64_t now = clock();
  // One clock reading serves the whole batch, so tickets issued around midnight share a day.
  std::string day = DayOf(now);
  std::vector<Ticket> tickets;
  for (int i = 0; i < count; ++i)
    tickets.push_back({RandomToken(18), player.id, daily ? DailySeed(day) : NewSeed(), daily, day, now,
                       now + validMs, false});
  store.AddTickets(tickets);
  nlohmann::json out = nlohmann::json::array();
  for (const Ticket& t : tickets)
    out.push_back({{"id", t.id}, {"seed", t.seed}, {"daily", t.daily}, {"day", t.day},
                   {"issuedAt", IsoTime(t.issuedAt)}, {"expiresAt", IsoTime(t.expiresAt)}});
  return {{"tickets", out}};
}

}  // namespace server
