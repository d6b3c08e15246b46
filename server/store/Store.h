#pragma once
// Everything the services keep, behind one interface: SQLite embedded, PostgreSQL (+ Redis ranks)
// for many instances. A method either does all it says or nothing (one transaction), and throws
// StoreUnavailable when the database or the rank index cannot be reached.
#include "store/RankKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Player {
  std::string id;
  std::string name;
  bool banned = false;
};

struct Ticket {
  std::string id;
  std::string playerId;
  std::uint64_t seed = 0;
  bool daily = false;
  std::string day;
  std::int64_t issuedAt = 0;
  std::int64_t expiresAt = 0;
  bool used = false;
};

// An answer kept for an idempotency key, so a retry gets the first answer back.
struct StoredAnswer {
  int status = 200;
  std::string body;
};

struct ScoreWrite {
  std::string playerId;
  std::string ticketId;
  std::string idempotencyKey;
  std::int64_t score = 0;
  bool accepted = false;           // a refusal still spends the ticket and keeps its answer
  std::vector<std::string> boards;  // raised to at least `score` when accepted
  std::int64_t now = 0;
  // Builds the kept answer from the player's best on the first board after the write.
  std::function<StoredAnswer(std::int64_t best)> answer;
};

// KeyTaken: another write holds this idempotency key, so nothing of this one was kept (its
// ticket stays unspent); that write's answer is the one to give.
enum class WriteOutcome { Written, TicketSpent, KeyTaken };

struct BoardEntry {
  std::int64_t rank = 0;  // 1-based
  std::string playerId;
  std::string name;
  std::int64_t score = 0;
};

struct BoardPage {
  std::int64_t total = 0;
  std::vector<BoardEntry> top;
  std::optional<BoardEntry> me;
  std::vector<BoardEntry> around;
};

struct Achievement {
  std::string id;
  std::int64_t steps = 0;
  bool unlocked = false;
};

class Store {
 public:
  virtual ~Store() = default;

  virtual int SchemaVersion() = 0;

  // Finds the device's player or creates `fresh` for it.
  virtual Player SignInDevice(const std::string& secretHash, const Player& fresh, std::int64_t now) = 0;
  virtual void AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresAt) = 0;
  virtual std::optional<Player> SessionPlayer(const std::string& tokenHash, std::int64_t now) = 0;
  virtual std::optional<Player> FindPlayer(const std::string& playerId) = 0;
  virtual void RenamePlayer(const std::string& playerId, const std::string& name) = 0;
  // The player and everything of theirs; false when there was no such player.
  virtual bool DeletePlayer(const std::string& playerId) = 0;
  virtual bool SetBanned(const std::string& playerId, bool banned) = 0;
  virtual bool RemoveScores(const std::string& playerId) = 0;
  virtual void AddLinkCode(const std::string& codeHash, const std::string& playerId, std::int64_t expiresAt) = 0;
  // Spends the code and moves the device to the code's player.
  virtual std::optional<Player> ClaimLinkCode(const std::string& codeHash, const std::string& secretHash,
                                              std::int64_t now) = 0;

  // The day's seed: the first one stored for the day wins, whichever instance offered it.
  virtual std::uint64_t DailySeed(const std::string& day, std::uint64_t candidate) = 0;
  virtual void AddTickets(const std::vector<Ticket>& tickets) = 0;
  virtual std::optional<Ticket> FindTicket(const std::string& ticketId) = 0;

  virtual std::optional<StoredAnswer> FindAnswer(const std::string& playerId, const std::string& key) = 0;
  // Spends the ticket, raises the bests and keeps the answer, all or nothing. TicketSpent when
  // the ticket was already spent (by another request racing this one).
  virtual WriteOutcome WriteScore(const ScoreWrite& write) = 0;
  // Puts a player's stored bests back into the rank index (a retry heals an index write lost
  // to an outage after the database had committed).
  virtual void ReindexPlayer(const std::string& playerId) = 0;
  virtual std::optional<BoardEntry> Rank(const std::string& board, const std::string& playerId) = 0;
  virtual BoardPage ReadBoard(const std::string& board, int top, const std::string& playerId, int around) = 0;

  // Adds steps once per client id, capped at total.
  virtual Achievement AddSteps(const std::string& playerId, const std::string& achievementId,
                               const std::string& clientId, std::int64_t steps, std::int64_t total,
                               std::int64_t now) = 0;
  virtual std::vector<Achievement> Achievements(const std::string& playerId) = 0;

  // Drops the rank index so it is built again from the database (after a restore).
  virtual void RebuildRanks() = 0;
};

// "sqlite:PATH" or "postgresql://..." (the latter needs a redis:// address for its ranks).
std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& redis);

}  // namespace server
