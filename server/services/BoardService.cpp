/*
 * Turns a board kind and an optional day into the key of a stored board, reads one page of it and
 * shapes that page as JSON. The global board has no day, so its "day" is null; other kinds fall
 * back to today.
 */
#include "services/BoardService.h"

#include "common/Time.h"
#include "services/ApiError.h"

namespace server {

static nlohmann::json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank}, {"playerId", e.playerId}, {"name", e.name}, {"score", e.score}};
}

nlohmann::json BoardService::Read(const std::string& kind, const std::string& day, int top, int around,
                                  const std::optional<Player>& player) {
  if (top < 0 || top > maxTop || around < 0 || around > maxAround)
    throw ApiError(400, "bad_request", "top is 0 to 100 and around 0 to 25");
  std::string board = "global";
  nlohmann::json dayJson;
  if (kind != "global") {
    std::string which = day.empty() ? DayOf(clock()) : day;
    // At 15:00 tomorrow starts in 9 hours and passes, while the day after starts in 33 and is
    // refused.
    auto start = DayStartMs(which);
    // Only days that can have scores: nothing before the first year, nothing after tomorrow.
    if (!start || *start > clock() + 24LL * 3600 * 1000) throw ApiError(400, "bad_request", "day is YYYY-MM-DD");
    // Must match the keys ScoreService::Accept writes, such as "daily:2024-05-01", or the board
    // reads as empty.
    board = kind + ":" + which;
    dayJson = which;
  }
  BoardPage page = store.ReadBoard(board, top, player ? player->id : std::string(), around);
  nlohmann::json out = {{"board", kind}, {"day", dayJson}, {"total", page.total}};
  out["top"] = nlohmann::json::array();
  for (auto& e : page.top) out["top"].push_back(EntryJson(e));
  out["me"] = page.me ? nlohmann::json{{"rank", page.me->rank}, {"score", page.me->score}} : nlohmann::json();
  out["around"] = nlohmann::json::array();
  for (auto& e : page.around) out["around"].push_back(EntryJson(e));
  return out;
}

}  // namespace server
