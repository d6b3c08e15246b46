#pragma once
// Achievements, leaderboard and sign-in of the platform's games service.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class GamesService {
 public:
  using Done = std::function<void(bool)>;
  virtual ~GamesService() = default;
  virtual void Activate() = 0;
  // The callback runs once, on the main thread, when the attempt ends.
  virtual void Authenticate(Done done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
  // Callbacks are delivered here, between frames.
  virtual void Poll(double now) { (void)now; }
};

}  // namespace eng
