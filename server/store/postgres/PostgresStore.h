/*
 * Declares the Store implementation that joins a pool of PostgreSQL connections with a Redis rank
 * index. Public methods borrow a connection for the length of one call through With, so the object
 * keeps no transaction or query result between calls. The order of the data members matters,
 * because each one is used by the one after it.
 */
#pragma once
// The store for many instances: PostgreSQL holds everything, Redis the rank index.
#include "store/Pool.h"
#include "store/Store.h"
#include "store/postgres/PgConnection.h"
#include "store/redis/RedisRanks.h"

namespace server {

class PostgresStore : public Store {
 public:
  PostgresStore(std::string conninfo, const std::string& redisUrl);

  int SchemaVersion() override;
  Player SignInDevice(const std::string& secretHash, const Player& fresh, std::int64_t now) override;
  void AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresAt) override;
  std::optional<Player> SessionPlayer(const std::string& tokenHash, std::int64_t now) override;
  std::optional<Player> FindPlayer(const std::string& playerId) override;
  void RenamePlayer(const std::string& playerId, const std::string& name) override;
  bool DeletePlayer(const std::string& playerId) override;
  bool SetBanned(const std::string& playerId, bool banned) override;
  bool RemoveScores(const std::string& playerId) override;
  void AddLinkCode(const std::string& codeHash, const std::string& playerId, std::int64_t expiresAt) override;
  std::optional<Player> ClaimLinkCode(const std::string& codeHash, const std::string& secretHash,
                                      std::int64_t now) override;
  std::uint64_t DailySeed(const std::string& day, std::uint64_t candidate) override;
  void AddTickets(const std::vector<Ticket>& tickets) override;
  std::optional<Ticket> FindTicket(const std::string& ticketId) override;
  std::optional<StoredAnswer> FindAnswer(const std::string& playerId, const std::string& key) override;
  WriteOutcome WriteScore(const ScoreWrite& write) override;
  void ReindexPlayer(const std::string& playerId) override;
  std::optional<BoardEntry> Rank(const std::string& board, const std::string& playerId) override;
  BoardPage ReadBoard(const std::string& board, int top, const std::string& playerId, int around) override;
  Achievement AddSteps(const std::string& playerId, const std::string& achievementId, const std::string& clientId,
                       std::int64_t steps, std::int64_t total, std::int64_t now) override;
  std::vector<Achievement> Achievements(const std::string& playerId) override;
  void RebuildRanks() override;

 private:
  // Runs `work` on a pooled connection; a connection that failed is not returned to the pool.
  template <typename Work>
  auto With(Work work);
  // Takes the caller's connection instead of borrowing one, so it can read inside the caller's
  // open transaction.
  std::vector<std::pair<std::string, RankKey>> PlayerBests(pg::PgConnection& c, const std::string& playerId);
  // Writes through the pointers, so the entries must stay where they are until it returns.
  void Names(std::vector<BoardEntry*>& entries);

  // Read by the pool's factory whenever it opens a connection, so it must be declared before the
  // pool and stay unchanged.
  std::string conninfo;
  Pool<pg::PgConnection> pool;
  // Must stay last: its loader borrows from the pool, which has to outlive it.
  RedisRanks ranks;
};

}  // namespace server
