#pragma once
// Stand-in for the platform's games service: sign-in that completes a moment later, and
// achievements and a leaderboard kept in games.json in the data folder. Every call is recorded
// in order, so tests and the state snapshot can show what the game reported.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backend/local/AtomicFile.h"
#include "platform/GamesService.h"
#include "platform/Log.h"

namespace backend {

class LocalGamesService : public eng::GamesService {
 public:
  enum class Overlay { None, Achievements, Leaderboard };
  struct Report {
    std::string call;  // "ReportProgress", "IncrementAchievement" or "ReportScore"
    std::string id;    // achievement or leaderboard id
    double value = 0;  // progress, steps or score
  };
  static constexpr double kSignInDelay = 0.5;  // game seconds

  LocalGamesService(const std::filesystem::path& folder, eng::Log& log);

  void Activate() override;
  void Authenticate(Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  void Poll(double now) override;

  const std::vector<Report>& Reports() const { return reports_; }
  Overlay OverlayRequested() const { return overlay_; }
  void CloseOverlay() { overlay_ = Overlay::None; }
  bool SignedIn() const { return signedIn_; }
  double Achievement(const std::string& id) const;
  int64_t BestScore(const std::string& leaderboardId) const;
  AtomicFile& File() { return file_; }

 private:
  struct Pending {
    double due = 0;
    Done done;
    bool result = true;
  };
  void Load();
  void Save();
  void Queue(Done done, double delay);

  eng::Log& log_;
  AtomicFile file_;
  std::vector<Report> reports_;
  std::vector<Pending> pending_;
  std::vector<Pending> running_;  // kept between polls so delivering allocates nothing
  std::map<std::string, double> achievements_;
  std::map<std::string, int64_t> leaderboards_;
  Overlay overlay_ = Overlay::None;
  double now_ = 0;
  bool signedIn_ = false;
};

}  // namespace backend
