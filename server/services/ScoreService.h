#pragma once
// Scores arrive with their replay and a run ticket; only what the verifier reproduces is ranked.
#include "services/Clock.h"
#include "services/ScoreVerifier.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <semaphore>

namespace server {

struct ScoreRequest {
  std::string ticketId;
  std::string replay;
  std::int64_t score = 0;
  std::string idempotencyKey;
};

struct ScoreReply {
  int status = 200;
  nlohmann::json body;
};

class ScoreService {
 public:
  ScoreService(Store& store, ScoreVerifier& verifier, Clock clock, int verifyThreads);

  ScoreReply Submit(const Player& player, const ScoreRequest& request);
  // Counts by outcome ("accepted", or the refusal's code), for /metrics.
  std::map<std::string, std::int64_t> Outcomes();
  // Replays played: how many by result, and the time spent playing them.
  struct VerifyCounts {
    std::map<std::string, std::int64_t> byResult;
    double seconds = 0;
    double slowest = 0;
  };
  VerifyCounts Verifications();
  static bool ValidKey(std::string_view key);

 private:
  static bool LongerThanTicketAge(std::int64_t now, const Ticket& ticket, double seconds);
  ScoreReply RefuseTooSoon(const Player& player, const ScoreRequest& request);
  ScoreReply Refuse(const Player& player, const ScoreRequest& request, const std::string& code,
                    const std::string& message);
  ScoreReply Accept(const Player& player, const ScoreRequest& request, const Ticket& ticket);
  ScoreReply Replay(const Player& player, const StoredAnswer& answer);
  ScoreReply Spent(const Player& player, const ScoreRequest& request);
  void Count(const std::string& outcome);
  void CountVerification(VerifyOutcome::Status status, double seconds);

  Store& store;
  ScoreVerifier& verifier;
  Clock clock;
  std::counting_semaphore<1024> verifySlots;
  std::mutex countMutex;
  std::map<std::string, std::int64_t> outcomes;
  VerifyCounts verifications;
};

}  // namespace server
