/*
 * Takes a claimed score with its replay and ticket, and decides whether it goes on the boards.
 * Submit runs the cheap checks first, then plays the replay in a limited number of slots, and ends
 * in Accept or Refuse. Both write their answer under the idempotency key, so a repeated request
 * gets the first answer back through Replay instead of being judged again. Outcome and
 * verification counts share one mutex, apart from the store.
 */
#include "services/ScoreService.h"

#include "common/Time.h"
#include "services/ApiError.h"

#include <chrono>

namespace server {

// At least one slot, since with none every Submit that reaches verification would wait for ever.
ScoreService::ScoreService(Store& store, ScoreVerifier& verifier, Clock clock, int verifyThreads)
    : store(store), verifier(verifier), clock(std::move(clock)), verifySlots(std::max(1, verifyThreads)) {}

bool ScoreService::ValidKey(std::string_view key) {
  if (key.size() < 16 || key.size() > 64) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

void ScoreService::Count(const std::string& outcome) {
  std::lock_guard lock(countMutex);
  ++outcomes[outcome];
}

std::map<std::string, std::int64_t> ScoreService::Outcomes() {
  std::lock_guard lock(countMutex);
  return outcomes;
}

// The names are indexed by the status's integer value, so their order must follow the enum's.
void ScoreService::CountVerification(VerifyOutcome::Status status, double seconds) {
  static const char* const names[] = {"reproduced", "invalid", "mismatch", "unavailable"};
  std::lock_guard lock(countMutex);
  VerifyCounts& v = verifications;
  ++v.byResult[names[int(status)]];
  v.seconds += seconds;
  v.slowest = std::max(v.slowest, seconds);
}

ScoreService::VerifyCounts ScoreService::Verifications() {
  std::lock_guard lock(countMutex);
  return verifications;
}

static nlohmann::json ErrorBody(const std::string& code, const std::string& message) {
  return {{"error", {{"code", code}, {"message", message}}}};
}

// A kept answer is sent with the ranks of now: the score and best are the first answer's.
ScoreReply ScoreService::Replay(const Player& player, const StoredAnswer& answer) {
  ScoreReply reply{answer.status, nlohmann::json::parse(answer.body)};
  // A refusal carries no ranks and goes out as stored. In an accepted answer a rank is null when
  // the player has no entry on that board, and "daily" stays null for a ticket that was not a
  // daily one.
  if (answer.status != 200) return reply;
  auto global = store.Rank("global", player.id);
  reply.body["global"] = {{"rank", global ? nlohmann::json(global->rank) : nlohmann::json()}};
  if (reply.body["daily"].is_object()) {
    auto daily = store.Rank("daily:" + reply.body["daily"].value("day", ""), player.id);
    reply.body["daily"]["rank"] = daily ? nlohmann::json(daily->rank) : nlohmann::json();
  }
  return reply;
}

// Reached when the ticket is already used or a write did not go through. The key is looked up
// first, so a retry gets its own answer, and only a different key on a spent ticket gets
// ticket_used.
ScoreReply ScoreService::Spent(const Player& player, const ScoreRequest& request) {
  // Lost a race against a request with the same key (or its ticket): its answer is ours.
  if (auto answer = store.FindAnswer(player.id, request.idempotencyKey)) return Replay(player, *answer);
  Count("ticket_used");
  return {422, ErrorBody("ticket_used", "this ticket has already been used")};
}

// The refusal is written with no boards and under the request's key, so sending the same request
// again returns this 422 without another playback. It is counted only after the write succeeds, so
// the loser of a race is not counted under this code.
ScoreReply ScoreService::Refuse(const Player& player, const ScoreRequest& request, const std::string& code,
                                const std::string& message) {
  nlohmann::json body = ErrorBody(code, message);
  ScoreWrite write{player.id, request.ticketId, request.idempotencyKey, request.score, false, {}, clock(),
                   [&](std::int64_t) { return StoredAnswer{422, body.dump()}; }};
  if (store.WriteScore(write) != WriteOutcome::Written) return Spent(player, request);
  Count(code);
  return {422, body};
}

ScoreReply ScoreService::Accept(const Player& player, const ScoreRequest& request, const Ticket& ticket) {
  std::int64_t now = clock();
  // The day board follows the time of acceptance, the daily board the ticket's day: a daily ticket
  // of 2024-05-01 accepted at 00:10 on 05-02 counts for "day:2024-05-02" and "daily:2024-05-01".
  std::vector<std::string> boards = {"global", "day:" + DayOf(now)};
  if (ticket.daily) boards.push_back("daily:" + ticket.day);
  ScoreWrite write{player.id, request.ticketId, request.idempotencyKey, request.score, true, boards, now,
                   [&](std::int64_t best) {
                     // Built in a callback because the best score is known only during the write.
                     // Ranks are left out, as Replay fills them in on each send.
                     nlohmann::json body = {{"accepted", true}, {"score", request.score}, {"best", best},
                                            {"daily", ticket.daily ? nlohmann::json{{"day", ticket.day}}
                                                                   : nlohmann::json()}};
                     return StoredAnswer{200, body.dump()};
                   }};
  if (store.WriteScore(write) != WriteOutcome::Written) return Spent(player, request);
  Count("accepted");
  auto answer = store.FindAnswer(player.id, request.idempotencyKey);
  // Gone only if the player was deleted in between, and the session with them.
  if (!answer) throw ApiError(401, "unauthorized", "the token is not valid or has expired");
  return Replay(player, *answer);
}

// A 90 second run on a ticket issued 80 seconds ago gives 80000 < 90000 and is too long; a run
// exactly as long as the ticket's age passes.
bool ScoreService::LongerThanTicketAge(std::int64_t now, const Ticket& ticket, double seconds) {
  return double(now - ticket.issuedAt) < seconds * 1000.0;
}

ScoreReply ScoreService::RefuseTooSoon(const Player& player, const ScoreRequest& request) {
  return Refuse(player, request, "ticket_too_soon", "the run is longer than the time since its ticket was issued");
}

ScoreReply ScoreService::Submit(const Player& player, const ScoreRequest& request) {
  if (!ValidKey(request.idempotencyKey))
    throw ApiError(400, "bad_request", "idempotencyKey is 16 to 64 characters of [A-Za-z0-9_-]");
  if (request.score < 0 || request.score > RankKey::maxScore) throw ApiError(400, "bad_request", "score is out of range");
  // Comes before the ticket checks, because a retry usually arrives when its ticket is already
  // used or expired and must still get its first answer.
  if (auto answer = store.FindAnswer(player.id, request.idempotencyKey)) {
    store.ReindexPlayer(player.id);
    return Replay(player, *answer);
  }
  auto ticket = store.FindTicket(request.ticketId);
  // Another player's ticket gets the same answer as one that does not exist. Nothing is written,
  // so the key stays free.
  if (!ticket || ticket->playerId != player.id) {
    Count("ticket_invalid");
    return {422, ErrorBody("ticket_invalid", "no such ticket for this player")};
  }
  if (ticket->used) return Spent(player, request);
  // Read once, before any waiting: time spent queuing for a slot or playing the replay neither
  // expires the ticket nor adds to its age in the second length check.
  std::int64_t now = clock();
  if (now >= ticket->expiresAt) return Refuse(player, request, "ticket_expired", "the ticket has expired");
  // A run cannot be played faster than its own length: a claim longer than the ticket's age is
  // refused on its header's word, before it is played (and checked again on what it played).
  if (auto claimed = verifier.Length(request.replay); claimed && LongerThanTicketAge(now, *ticket, *claimed))
    return RefuseTooSoon(player, request);

  VerifyOutcome outcome;
  {
    verifySlots.acquire();
    // Gives the slot back at the end of the block, also when Verify throws. The block ends before
    // the store is written, so a slot is held only for the playback, and the timer starts after
    // the wait.
    struct Release { std::counting_semaphore<1024>& s; ~Release() { s.release(); } } release{verifySlots};
    auto start = std::chrono::steady_clock::now();
    outcome = verifier.Verify(request.replay);
    CountVerification(outcome.status, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (outcome.status == VerifyOutcome::Status::Unavailable) {
    // The ticket is kept: the client may send the same run again once verification is back.
    Count("verifier_unavailable");
    // Thrown without writing an answer, so the same key will be verified afresh; the client is
    // told to wait 3600 seconds.
    throw ApiError(503, "verifier_unavailable", outcome.message, 3600);
  }
  if (outcome.status == VerifyOutcome::Status::Invalid) return Refuse(player, request, "replay_invalid", outcome.message);
  if (outcome.status == VerifyOutcome::Status::Mismatch) return Refuse(player, request, "replay_mismatch", outcome.message);
  // Seed and score are compared only once the playback has reproduced, as the other outcomes carry
  // zeros there. Past these checks request.score equals the played score, which is why Accept can
  // store it.
  if (outcome.seed != ticket->seed) return Refuse(player, request, "replay_mismatch", "the replay was not played from the ticket's seed");
  if (outcome.score != request.score) return Refuse(player, request, "replay_mismatch", "the replay does not end on the claimed score");
  if (LongerThanTicketAge(now, *ticket, outcome.seconds)) return RefuseTooSoon(player, request);
  return Accept(player, request, *ticket);
}

}  // namespace server
