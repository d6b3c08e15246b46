#include "backend/local/LocalGamesService.h"

#include <algorithm>
#include <chrono>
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

std::map<std::string, std::vector<eng::GamesService::ScoreEntry>> ScoresFrom(const nlohmann::json& doc) {
  std::map<std::string, std::vector<eng::GamesService::ScoreEntry>> out;
  for (const auto& [id, rows] : doc.items()) {
    auto& list = out[id];
    for (const auto& row : rows) list.push_back({row.at("score").get<int64_t>(), row.at("date").get<std::string>()});
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  }
  return out;
}

}  // namespace

LocalGamesService::LocalGamesService(std::shared_ptr<DataFolder> folder, eng::Log& log, Clock today)
    : folder_(std::move(folder)),
      log_(log),
      file_(folder_->Path() / "games.json", std::shared_ptr<FileSystem>(folder_, &folder_->Fs())),
      today_(today ? std::move(today) : Clock(LocalDate)) {
  Load();
  // Room for the few replies that can be in flight at once, so polling never allocates.
  pending_.reserve(kReservedReplies);
  running_.reserve(kReservedReplies);
}

LocalGamesService::LocalGamesService(const fs::path& folder, eng::Log& log, Clock today)
    : LocalGamesService(std::make_shared<DataFolder>(folder, log), log, std::move(today)) {}

void LocalGamesService::Load() {
  if (folder_->Writable()) file_.RemoveStaleTemps();
  const AtomicFile::ReadResult read = file_.Read(file_.Path());
  if (read.state == AtomicFile::State::Missing) return;
  fileGood_ = false;
  if (read.state == AtomicFile::State::Unreadable) {
    refused_ = true;
    log_.Error("games: " + read.error + "; achievements will not be stored, so the file stays as it is");
    return;
  }
  // Nothing the service keeps is nested deeper than four levels (a score row's members):
  // deeper input is discarded as it is parsed instead of being built (and copied) in full.
  bool tooDeep = false;
  const auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > 8) tooDeep = true;
    return !tooDeep;
  };
  const nlohmann::json doc = read.state == AtomicFile::State::Ok ? nlohmann::json::parse(read.text, limit, false)
                                                                  : nlohmann::json();
  try {
    if (tooDeep || !doc.is_object()) throw std::runtime_error("not an object");
    // Files without "version" (from before it was written) hold the same members as version 1;
    // a later format migrates older files here, by their version, before they are read.
    achievements_ = doc.value("achievements", nlohmann::json::object()).get<std::map<std::string, double>>();
    leaderboards_ = doc.value("leaderboards", nlohmann::json::object()).get<std::map<std::string, int64_t>>();
    scores_ = ScoresFrom(doc.value("scores", nlohmann::json::object()));
    fileGood_ = true;
    return;
  } catch (const std::exception&) {
    achievements_.clear();
    leaderboards_.clear();
    scores_.clear();
  }
  std::string reason = "games: " + (read.error.empty() ? file_.Path().string() + " cannot be read back" : read.error);
  if (folder_->Writable()) {
    std::string error;
    const std::string* copy = read.state == AtomicFile::State::Ok ? &read.text : nullptr;
    if (const auto aside = file_.SetAside(file_.Path(), "corrupt", copy, &error)) {
      reason += "; kept as " + aside->string();
    } else {
      refused_ = true;
      reason += "; " + error + "; achievements will not be stored";
    }
  }
  log_.Error(reason + "; starting with no achievements");
}

void LocalGamesService::Save() {
  if (!folder_->Writable()) return;
  if (refused_) {
    tally_.Record(false);
    return;
  }
  const nlohmann::json doc = {{"version", kFileVersion},
                               {"achievements", achievements_},
                               {"leaderboards", leaderboards_},
                               {"scores", ScoresJson(scores_)}};
  std::string error;
  if (file_.Replace(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &error, fileGood_))
    fileGood_ = true;
  if (!error.empty()) log_.Error("games: " + error);
  tally_.Record(error.empty());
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
