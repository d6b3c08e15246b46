#pragma once
// Achievements, leaderboard and sign-in of the platform's games service.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/OnlineBoards.h"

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

  // The service's own screens. A real service draws them itself and answers None; one whose
  // screens the game draws for it (the local stand-in) says which is open and what they hold.
  enum class Screen { None, Achievements, Leaderboard };
  struct ScoreEntry {
    int64_t score = 0;
    std::string date;  // "YYYY-MM-DD" of the report
  };
  virtual Screen OpenScreen() const { return Screen::None; }
  virtual void CloseScreen() {}
  // Progress of an achievement: the sum of its increments, or the reported progress.
  virtual double AchievementProgress(const std::string& achievementId) const {
    (void)achievementId;
    return 0;
  }
  // Every score reported to the leaderboard, highest first.
  virtual std::vector<ScoreEntry> Scores(const std::string& leaderboardId) const {
    (void)leaderboardId;
    return {};
  }
  // The shared boards and the connection, for a service that has a server; null otherwise.
  virtual const OnlineBoards* Online() const { return nullptr; }
  // Asks for a short code that carries this player to another device; it arrives in
  // Online()->linkCode.
  virtual void RequestLinkCode() {}
  // The next run is today's challenge (Online()->dailyReady says whether there is one): the
  // same field for everyone, with a board of its own.
  virtual void ChooseDailyRun() {}
};

}  // namespace eng
