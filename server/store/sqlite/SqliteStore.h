#pragma once
// The embedded store: one SQLite file in WAL mode, a pool of connections, and ranks from an
// in-process order-statistic index filled from the file.
#include "store/MemoryRanks.h"
#include "store/Pool.h"
#include "store/Store.h"
#include "store/sqlite/SqliteDb.h"

#include <shared_mutex>
#include <unordered_map>

namespace server {

class SqliteStore : public Store {
 public:
  explicit SqliteStore(std::string path);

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
  using Lease = Pool<sqlite::SqliteDb>::Lease;
  std::vector<std::pair<std::string, RankKey>> PlayerBests(sqlite::SqliteDb& db, const std::string& playerId);
  std::string NameOf(sqlite::SqliteDb& db, const std::string& playerId);
  BoardEntry Entry(sqlite::SqliteDb& db, const RankedPlayer& ranked);

  std::string path;
  Pool<sqlite::SqliteDb> pool;
  MemoryRanks ranks;
  // Display names of the players read on boards: a board read is then no query at all.
  // A rename writes through; a fill from the database never overwrites a rename.
  std::shared_mutex namesMutex;
  std::unordered_map<std::string, std::string> names;
};

}  // namespace server
