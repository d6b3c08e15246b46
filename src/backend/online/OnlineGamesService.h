#pragma once
// The games service with a shared server behind it, offline first. Every call goes to the
// local service as well, which stays the game's own record (its history, its screens); what
// the server should hear is put in the outbox in online.json before the call returns and
// leaves it only when the server has acknowledged it, sent one at a time in the order the
// game made the calls, each with its own idempotency key, so a kill at any moment neither
// loses a report nor counts it twice. With no server configured it is the local service.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/local/LocalGamesService.h"
#include "backend/online/HttpTransport.h"
#include "backend/online/OnlineStore.h"
#include "backend/online/ServerAnswers.h"
#include "platform/Log.h"
#include "platform/OnlineBoards.h"

namespace backend {

// Seconds. Retries wait base, 2 base, 4 base ... up to maxBackoff (or what the server asks).
struct OnlineTuning {
  double signInTimeout = 5;
  double requestTimeout = 10;
  double backoffBase = 1;
  double maxBackoff = 30;
  double boardRefresh = 60;
};

class OnlineGamesService : public eng::GamesService {
 public:
  using Ticket = OnlineRecord::Ticket;
  struct Clocks {
    std::function<double()> wall;        // seconds, never going back: retries and timeouts
    std::function<std::string()> utc;    // "2026-12-25T07:00:00Z": ticket expiry, last sync
  };
  // The run just ended, when it was played from a ticket: what proves its score.
  struct RankedRun {
    std::string ticketId;
    std::string replay;  // the replay's text form
    bool daily = false;  // played from today's challenge ticket
  };
  using RunSource = std::function<std::optional<RankedRun>()>;

  using Tuning = OnlineTuning;
  static constexpr int kTicketsKept = 3;

  // server "" keeps it off: the local service alone.
  OnlineGamesService(LocalGamesService& local, std::unique_ptr<OnlineStore> store,
                     std::unique_ptr<HttpTransport> transport, eng::Log& log, std::string server, Clocks clocks = {}, Tuning tuning = OnlineTuning());

  void Activate() override;
  void Authenticate(Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  void Poll(double now) override;
  Screen OpenScreen() const override { return local_.OpenScreen(); }
  void CloseScreen() override { local_.CloseScreen(); }
  double AchievementProgress(const std::string& achievementId) const override;
  std::vector<ScoreEntry> Scores(const std::string& leaderboardId) const override { return local_.Scores(leaderboardId); }
  const eng::OnlineBoards* Online() const override { return &boards_; }

  void SetRunSource(RunSource source) { runSource_ = std::move(source); }
  // The server's names for the game's achievement ids; an id with none goes as it is.
  void SetServerIds(std::map<std::string, std::string> ids) { serverIds_ = std::move(ids); }
  // A run has just ended (before the game's own reports), with its proof when it was played
  // from a ticket. Today's challenge goes to the server whatever its score, as its board is
  // the day's; any other ranked run goes when the game reports it as a new best.
  void RunEnded(int64_t score, std::optional<RankedRun> run);
  void ChooseDailyRun() override;
  // Whether the run about to start was chosen as today's challenge; asking clears the choice.
  bool TakeDailyChoice() { return std::exchange(boards_.dailyChosen, false); }
  // A ticket for the next ranked run (daily: today's challenge), taken from those kept.
  std::optional<Ticket> TakeTicket(bool daily);
  // Asks for a code that carries this player to another device; shown once, never stored.
  void RequestLinkCode() override;
  const std::string& LinkCode() const { return boards_.linkCode; }
  // This device becomes the player who made the code.
  void ClaimLinkCode(const std::string& code);
  // The game's own sign-in claims this code instead (--link); a refused code signs in as before.
  void ClaimAtSignIn(std::string code) { claimAtSignIn_ = std::move(code); }

  // At exit: lets what is in flight (and what can still be sent) go for at most `seconds` of
  // the wall clock; what is left stays in the outbox for the next launch.
  void Drain(double seconds);
  int Waiting() const { return static_cast<int>(store_->Record().outbox.size()); }
  const std::string& Server() const { return server_; }
  OnlineStore& Store() { return *store_; }
  // The "online" member of the state snapshot.
  nlohmann::json Describe() const;

 private:
  void Enqueue(const std::string& path, nlohmann::json body);
  void EnqueueScore(int64_t score, const RankedRun& run);
  void Tick();
  void SignIn();
  void SignedIn(const HttpResponse& r, bool claim);
  void Offline(const std::string& why);
  void SendHead();
  void HeadAnswered(const std::string& key, const HttpResponse& r);
  void DropHead(const std::string& why);
  void AfterSignIn();
  void FetchBoards();
  void FetchAchievements();
  void TopUpTickets();
  void DropExpiredTickets();
  void Synced();
  void ShowRecord();
  void Send(const std::string& method, const std::string& path, std::string body, double timeout,
            HttpTransport::Done done, bool auth = true);
  double Backoff(int failures) const;
  std::string ServerId(const std::string& achievementId) const;
  void KeepProgress(answers::Progress p);
  bool EnsureSecret();

  LocalGamesService& local_;
  std::unique_ptr<OnlineStore> store_;
  std::unique_ptr<HttpTransport> transport_;
  eng::Log& log_;
  std::string server_;
  Clocks clocks_;
  Tuning tuning_;
  RunSource runSource_;
  eng::OnlineBoards boards_;
  std::string token_;  // memory only: a new one at each sign-in
  Done authDone_;
  bool authAsked_ = false;
  bool authBusy_ = false;
  bool sendBusy_ = false;
  bool boardsBusy_ = false;
  bool ticketsBusy_ = false;
  int signInFailures_ = 0;
  int sendFailures_ = 0;
  double nextSignInAt_ = 0;
  double nextSendAt_ = 0;
  double boardsDueAt_ = 0;
  std::map<std::string, answers::Progress> serverProgress_;  // by the game's id
  std::map<std::string, std::string> serverIds_;
  std::string claimAtSignIn_;
  std::optional<RankedRun> ended_;  // the run that just ended, until the game reports (or not)
  bool endedSent_ = false;
};

}  // namespace backend
