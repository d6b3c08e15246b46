#pragma once
// Games service double: records every call in order; a sign-in attempt ends at the next Poll
// (or at once, or never, when told so), with the chosen result. The player-facing calls are
// also kept as short lines ("progress <id>", "increment <id>", "score <id>", "achievements UI",
// "leaderboard UI"), without the sign-in steps.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GamesService.h"

namespace test {

class RecordingGamesService : public eng::GamesService {
 public:
  struct Call {
    std::string name;  // "Activate", "Authenticate", "ReportProgress", ...
    std::string id;
    double value = 0;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  std::vector<std::string> lines;
  bool signInResult = true;
  bool signInEnds = true;
  bool signInAtOnce = false;  // the attempt ends inside Authenticate, before it returns
  // What the service's screens show; the tests fill them in.
  std::map<std::string, double> progress;
  std::vector<ScoreEntry> scores;
  Screen screen = Screen::None;
  // A server's boards and connection; Off (the default) is a service with no server.
  eng::OnlineBoards online;
  int linkCodesAsked = 0;

  void Activate() override { calls.push_back({"Activate", "", 0}); }
  void Authenticate(Done done) override {
    calls.push_back({"Authenticate", "", 0});
    if (signInAtOnce && signInEnds) {
      done(signInResult);
      return;
    }
    pending_ = std::move(done);
  }
  void ReportProgress(const std::string& id, double progress, Done) override {
    calls.push_back({"ReportProgress", id, progress});
    lines.push_back("progress " + id);
  }
  void IncrementAchievement(const std::string& id, int32_t steps, Done) override {
    calls.push_back({"IncrementAchievement", id, static_cast<double>(steps)});
    lines.push_back("increment " + id);
  }
  void ReportScore(int64_t score, const std::string& id, Done) override {
    calls.push_back({"ReportScore", id, static_cast<double>(score)});
    lines.push_back("score " + id);
  }
  void ShowAchievementsUI() override {
    calls.push_back({"ShowAchievementsUI", "", 0});
    lines.push_back("achievements UI");
    screen = Screen::Achievements;
  }
  void ShowLeaderboardUI() override {
    calls.push_back({"ShowLeaderboardUI", "", 0});
    lines.push_back("leaderboard UI");
    screen = Screen::Leaderboard;
  }
  Screen OpenScreen() const override { return screen; }
  void CloseScreen() override { screen = Screen::None; }
  double AchievementProgress(const std::string& id) const override {
    const auto it = progress.find(id);
    return it == progress.end() ? 0 : it->second;
  }
  std::vector<ScoreEntry> Scores(const std::string&) const override { return scores; }
  const eng::OnlineBoards* Online() const override { return &online; }
  void RequestLinkCode() override { ++linkCodesAsked; }
  void ChooseDailyRun() override { calls.push_back({"ChooseDailyRun", "", 0}); }
  void Poll(double) override {
    if (!pending_ || !signInEnds) return;
    Done done = std::move(pending_);
    pending_ = nullptr;
    done(signInResult);
  }

  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  bool SignInPending() const { return static_cast<bool>(pending_); }

 private:
  Done pending_;
};

}  // namespace test
