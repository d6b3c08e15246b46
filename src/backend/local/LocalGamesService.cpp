#include "backend/local/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>

namespace backend {
namespace fs = std::filesystem;

namespace {

std::string LocalDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  if (localtime_r(&now, &parts) == nullptr) return "";
  char text[16];
  return std::strftime(text, sizeof text, "%Y-%m-%d", &parts) > 0 ? text : "";
}

nlohmann::json ScoresJson(const std::map<std::string, std::vector<eng::GamesService::ScoreEntry>>& scores) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [id, list] : scores) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& e : list) rows.push_back({{"score", e.score}, {"date", e.date}});
    out[id] = rows;
  }
  return out;
}

// Beyond these no value the game reports can come: a larger one is damage, and converting it
// would be undefined.
constexpr double kMaxAchievement = 1e12;
constexpr std::size_t kMaxDate = 32;

bool ReadAchievement(const nlohmann::json& v, double* out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!(d >= 0 && d <= kMaxAchievement)) return false;  // also NaN
  *out = d;
  return true;
}

// Scores are whole numbers; nlohmann keeps one that fits int64 as an integer, and anything else
// (a fraction, 1e300, a number past int64) is not a score the game reported.
bool ReadScore(const nlohmann::json& v, int64_t* out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
  *out = v.get<int64_t>();
  return true;
}

bool Row(const nlohmann::json& row, eng::GamesService::ScoreEntry* out) {
  if (!row.is_object()) return false;
  const auto score = row.find("score");
  const auto date = row.find("date");
  if (score == row.end() || date == row.end() || !date->is_string() || !ReadScore(*score, &out->score)) return false;
  out->date = date->get<std::string>();
  return out->date.size() <= kMaxDate;
}

// Members of doc[name] that read as what the service keeps; *bad counts the ones that do not.
template <typename T, typename Read>
std::map<std::string, T> Members(const nlohmann::json& doc, const char* name, Read read, int* bad) {
  std::map<std::string, T> out;
  const auto it = doc.find(name);
  if (it == doc.end()) return out;
  if (!it->is_object()) {
    ++*bad;
    return out;
  }
  for (const auto& [id, value] : it->items()) {
    T v{};
    if (read(value, &v)) {
      out.emplace(id, std::move(v));
    } else {
      ++*bad;
    }
  }
  return out;
}

}  // namespace

LocalGamesService::LocalGamesService(std::shared_ptr<DataFolder> folder, eng::Log& log, Clock today)
    : folder_(std::move(folder)),
      log_(log),
      stored_(folder_, "games.json", "games", "no achievements", log),
      today_(today ? std::move(today) : Clock(LocalDate)) {
  Load();
  // Room for the few replies that can be in flight at once, so polling never allocates.
  pending_.reserve(kReservedReplies);
  running_.reserve(kReservedReplies);
}

LocalGamesService::LocalGamesService(const fs::path& folder, eng::Log& log, Clock today)
    : LocalGamesService(std::make_shared<DataFolder>(folder, log), log, std::move(today)) {}

StoredFile::Verdict LocalGamesService::Decode(const std::string& text, Boards* out, std::string* why) {
  // Nothing the service keeps is nested deeper than four levels (a score row's members):
  // deeper input is discarded as it is parsed instead of being built (and copied) in full.
  bool tooDeep = false;
  const auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > 8) tooDeep = true;
    return !tooDeep;
  };
  const nlohmann::json doc = nlohmann::json::parse(text, limit, false);
  if (tooDeep || !doc.is_object()) {
    *why = "is not a JSON object of achievements and scores";
    return StoredFile::Verdict::Damaged;
  }
  // Files without "version" (from before it was written) hold the same members as version 1;
  // a later format migrates older files here, by their version, before they are read.
  int bad = 0;
  out->achievements = Members<double>(doc, "achievements", ReadAchievement, &bad);
  out->leaderboards = Members<int64_t>(doc, "leaderboards", ReadScore, &bad);
  const auto rows = [&bad](const nlohmann::json& list, std::vector<ScoreEntry>* kept) {
    if (!list.is_array()) return false;
    for (const auto& row : list) {
      ScoreEntry e;
      if (Row(row, &e)) {
        kept->push_back(std::move(e));
      } else {
        ++bad;
      }
    }
    std::stable_sort(kept->begin(), kept->end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    return true;
  };
  out->scores = Members<std::vector<ScoreEntry>>(doc, "scores", rows, &bad);
  if (bad == 0) return StoredFile::Verdict::Good;
  *why = "holds " + std::to_string(bad) + " value" + (bad == 1 ? "" : "s") + " out of range or of the wrong kind";
  return StoredFile::Verdict::Partial;
}

void LocalGamesService::Load() {
  const StoredFile::Loaded loaded = stored_.Load([](const std::string& text, std::string* why) {
    Boards ignored;
    return Decode(text, &ignored, why);
  });
  const StoredFile::Found* from = nullptr;
  switch (loaded.source) {
    case StoredFile::Source::Main: from = &loaded.main; break;
    case StoredFile::Source::Backup: from = &loaded.backup; break;
    case StoredFile::Source::Revived: from = &loaded.revived; break;
    case StoredFile::Source::None:
      // No good file: the entries that are in range are still better than nothing.
      from = loaded.main.Usable() ? &loaded.main : loaded.backup.Usable() ? &loaded.backup : nullptr;
      break;
  }
  if (from != nullptr) {
    Boards boards;
    std::string why;
    Decode(from->read.text, &boards, &why);
    achievements_ = std::move(boards.achievements);
    leaderboards_ = std::move(boards.leaderboards);
    scores_ = std::move(boards.scores);
  }
  stored_.Settle(loaded, Text());
}

std::string LocalGamesService::Text() const {
  const nlohmann::json doc = {{"version", kFileVersion},
                               {"achievements", achievements_},
                               {"leaderboards", leaderboards_},
                               {"scores", ScoresJson(scores_)}};
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void LocalGamesService::Save() {
  if (!stored_.Writable() && stored_.InUse()) return;
  stored_.Store(Text());
}

void LocalGamesService::Queue(Done done, double delay) {
  if (!done) return;
  pending_.push_back({now_ + delay, std::move(done), true});
}

void LocalGamesService::Activate() { log_.Info("games: local games service active"); }

void LocalGamesService::Authenticate(Done done) {
  signedIn_ = true;
  log_.Info("games: signing in as the local player");
  Queue(std::move(done), kSignInDelay);
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress, Done done) {
  reports_.push_back({"ReportProgress", achievementId, progress});
  double& stored = achievements_[achievementId];
  stored = std::max(stored, progress);
  Save();
  Queue(std::move(done), 0);
}

void LocalGamesService::IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) {
  reports_.push_back({"IncrementAchievement", achievementId, static_cast<double>(steps)});
  achievements_[achievementId] += steps;
  Save();
  Queue(std::move(done), 0);
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  reports_.push_back({"ReportScore", leaderboardId, static_cast<double>(score)});
  const auto it = leaderboards_.find(leaderboardId);
  if (it == leaderboards_.end() || score > it->second) leaderboards_[leaderboardId] = score;
  // Every report is a row of the screen; a later equal score goes below the earlier one.
  auto& list = scores_[leaderboardId];
  const auto at = std::upper_bound(list.begin(), list.end(), score, [](int64_t s, const ScoreEntry& e) { return s > e.score; });
  list.insert(at, ScoreEntry{score, today_()});
  Save();
  Queue(std::move(done), 0);
}

void LocalGamesService::ShowAchievementsUI() {
  overlay_ = Screen::Achievements;
  log_.Info("games: achievements requested");
}

void LocalGamesService::ShowLeaderboardUI() {
  overlay_ = Screen::Leaderboard;
  log_.Info("games: leaderboard requested");
}

void LocalGamesService::Poll(double now) {
  now_ = now;
  // Callbacks may call back into the service and queue more: those wait for the next poll.
  if (pending_.empty()) return;
  running_.clear();
  // In place, keeping order on both sides (stable_partition would take a temporary buffer).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    if (p.due <= now) {
      running_.push_back(std::move(p));
      continue;
    }
    // Careful: a move onto itself empties a std::function in some standard libraries (libc++,
    // the browser build's), and the callback would be lost.
    if (kept != i) pending_[kept] = std::move(p);
    ++kept;
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  for (Pending& p : running_) p.done(p.result);
  running_.clear();
}

double LocalGamesService::Achievement(const std::string& id) const {
  const auto it = achievements_.find(id);
  return it == achievements_.end() ? 0 : it->second;
}

std::vector<eng::GamesService::ScoreEntry> LocalGamesService::Scores(const std::string& leaderboardId) const {
  const auto it = scores_.find(leaderboardId);
  return it == scores_.end() ? std::vector<ScoreEntry>{} : it->second;
}

int64_t LocalGamesService::BestScore(const std::string& leaderboardId) const {
  const auto it = leaderboards_.find(leaderboardId);
  return it == leaderboards_.end() ? 0 : it->second;
}

}  // namespace backend
