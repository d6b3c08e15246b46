#pragma once
// Stand-in for the platform's games service: sign-in that completes a moment later, and
// achievements and a leaderboard kept in games.json in the data folder (every reported score
// with its date), under the rules of StoredFile. Every call is recorded in order, so tests and the state snapshot can show
// what the game reported. Its screens are drawn by the game from OpenScreen and the stored
// values.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/StoreTally.h"
#include "backend/local/StoredFile.h"
#include "platform/GamesService.h"
#include "platform/Log.h"

namespace backend {

class LocalGamesService : public eng::GamesService {
 public:
  // The format of games.json, written in it as "version"; files from before it have none (0).
  static constexpr int kFileVersion = 1;
  using Overlay = Screen;
  // Today's date as "YYYY-MM-DD"; tests give a fixed one.
  using Clock = std::function<std::string()>;
  struct Report {
    std::string call;  // "ReportProgress", "IncrementAchievement" or "ReportScore"
    std::string id;    // achievement or leaderboard id
    double value = 0;  // progress, steps or score
  };
  static constexpr double kSignInDelay = 0.5;  // game seconds

  // Stores nothing while another game holds the folder.
  LocalGamesService(std::shared_ptr<DataFolder> folder, eng::Log& log, Clock today = nullptr);
  // Takes the folder (and its lock) for itself.
  LocalGamesService(const std::filesystem::path& folder, eng::Log& log, Clock today = nullptr);

  void Activate() override;
  void Authenticate(Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  void Poll(double now) override;
  Screen OpenScreen() const override { return overlay_; }
  void CloseScreen() override { overlay_ = Screen::None; }
  double AchievementProgress(const std::string& achievementId) const override { return Achievement(achievementId); }
  std::vector<ScoreEntry> Scores(const std::string& leaderboardId) const override;

  const std::vector<Report>& Reports() const { return reports_; }
  Overlay OverlayRequested() const { return overlay_; }
  void CloseOverlay() { CloseScreen(); }
  bool SignedIn() const { return signedIn_; }
  double Achievement(const std::string& id) const;
  int64_t BestScore(const std::string& leaderboardId) const;
  const StoreTally& Tally() const { return stored_.Tally(); }
  const std::filesystem::path& Path() { return stored_.File().Path(); }
  AtomicFile& File() { return stored_.File(); }

 private:
  static constexpr std::size_t kReservedReplies = 16;
  struct Pending {
    double due = 0;
    Done done;
    bool result = true;
  };
  struct Boards {
    std::map<std::string, double> achievements;
    std::map<std::string, int64_t> leaderboards;
    std::map<std::string, std::vector<ScoreEntry>> scores;  // highest first
  };
  // What of text the service can use; Partial when some entries are out of range or of the
  // wrong kind (they are left out).
  static StoredFile::Verdict Decode(const std::string& text, Boards* out, std::string* why);
  void Load();
  std::string Text() const;
  void Save();
  void Queue(Done done, double delay);

  std::shared_ptr<DataFolder> folder_;
  eng::Log& log_;
  StoredFile stored_;
  std::vector<Report> reports_;
  std::vector<Pending> pending_;
  std::vector<Pending> running_;  // kept between polls so delivering allocates nothing
  std::map<std::string, double> achievements_;
  std::map<std::string, int64_t> leaderboards_;
  std::map<std::string, std::vector<ScoreEntry>> scores_;  // highest first
  Clock today_;
  Overlay overlay_ = Overlay::None;
  double now_ = 0;
  bool signedIn_ = false;
};

}  // namespace backend
