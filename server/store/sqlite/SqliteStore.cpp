/*
 * Stores players, sign-ins, tickets, scores and achievements in SQLite, with a rank index and a
 * cache of names beside it. Methods borrow a pooled connection, and many group their work in a
 * Transaction, which rolls back unless Commit is reached, so an early return undoes what was
 * written. The database is changed first; the index and the names follow once the change is
 * committed. Board reads go the other way: ranks and scores come from the index, then names from
 * the cache or the players table.
 */
#include "store/sqlite/SqliteStore.h"

#include "store/sqlite/SqliteMigrations.h"

namespace server {

using sqlite::SqliteDb;
using sqlite::Transaction;

// The pool's factory uses this->path because the parameter of that name has been moved from. The
// body migrates on the first connection, so the tables exist before another method can be called.
SqliteStore::SqliteStore(std::string path)
    : path(std::move(path)),
      pool([this] { return std::make_unique<SqliteDb>(this->path); }),
      ranks([this](const std::string& board, const std::function<void(const std::string&, RankKey)>& add) {
        // The loader borrows a connection of its own, which is why Rank and ReadBoard ask the
        // index before they take theirs.
        auto db = pool.Take();
        auto rows = db->Prepare("SELECT player_id, score, seq FROM bests WHERE board = ?");
        rows.Bind(1, board);
        while (rows.Step()) add(rows.Text(0), {rows.Int(1), rows.Int(2)});
      }) {
  auto db = pool.Take();
  sqlite::Migrate(*db);
}

int SqliteStore::SchemaVersion() {
  auto db = pool.Take();
  return sqlite::CurrentVersion(*db);
}

static Player ReadPlayer(sqlite::Statement& row, int from) {
  return {row.Text(from), row.Text(from + 1), row.Int(from + 2) != 0};
}

// The write lock is held from the lookup on, so two first sign-ins with the same secret run one
// after the other, and the second finds the player the first one made. For a known device `fresh`
// is ignored and nothing is written.
Player SqliteStore::SignInDevice(const std::string& secretHash, const Player& fresh, std::int64_t now) {
  auto db = pool.Take();
  Transaction transaction(*db);
  auto find = db->Prepare(
      "SELECT p.id, p.name, p.banned FROM devices d JOIN players p ON p.id = d.player_id WHERE d.secret_hash = ?");
  find.Bind(1, secretHash);
  if (find.Step()) return ReadPlayer(find, 0);
  // The player goes in before the device, whose foreign key refers to it.
  db->Prepare("INSERT INTO players (id, name, created_at) VALUES (?, ?, ?)")
      .Bind(1, fresh.id).Bind(2, fresh.name).Bind(3, now).Run();
  db->Prepare("INSERT INTO devices (secret_hash, player_id, created_at) VALUES (?, ?, ?)")
      .Bind(1, secretHash).Bind(2, fresh.id).Bind(3, now).Run();
  transaction.Commit();
  return fresh;
}

// A token hash already stored, or a player who does not exist, breaks a constraint and throws.
void SqliteStore::AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresAt) {
  auto db = pool.Take();
  db->Prepare("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?, ?, ?)")
      .Bind(1, tokenHash).Bind(2, playerId).Bind(3, expiresAt).Run();
}

// The comparison is strict: a session with expires_at 1000 is already over when now is 1000.
std::optional<Player> SqliteStore::SessionPlayer(const std::string& tokenHash, std::int64_t now) {
  auto db = pool.Take();
  auto find = db->Prepare(
      "SELECT p.id, p.name, p.banned FROM sessions s JOIN players p ON p.id = s.player_id "
      "WHERE s.token_hash = ? AND s.expires_at > ?");
  find.Bind(1, tokenHash).Bind(2, now);
  if (!find.Step()) return std::nullopt;
  return ReadPlayer(find, 0);
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& playerId) {
  auto db = pool.Take();
  auto find = db->Prepare("SELECT id, name, banned FROM players WHERE id = ?");
  find.Bind(1, playerId);
  if (!find.Step()) return std::nullopt;
  return ReadPlayer(find, 0);
}

void SqliteStore::RenamePlayer(const std::string& playerId, const std::string& name) {
  auto db = pool.Take();
  db->Prepare("UPDATE players SET name = ? WHERE id = ?").Bind(1, name).Bind(2, playerId).Run();
  std::unique_lock lock(namesMutex);
  // Must replace an existing entry, since NameOf asks the cache first and would go on showing the
  // old name.
  names.insert_or_assign(playerId, name);
}

std::vector<std::pair<std::string, RankKey>> SqliteStore::PlayerBests(SqliteDb& db, const std::string& playerId) {
  std::vector<std::pair<std::string, RankKey>> bests;
  auto rows = db.Prepare("SELECT board, score, seq FROM bests WHERE player_id = ?");
  rows.Bind(1, playerId);
  while (rows.Step()) bests.push_back({rows.Text(0), {rows.Int(1), rows.Int(2)}});
  return bests;
}

bool SqliteStore::DeletePlayer(const std::string& playerId) {
  auto db = pool.Take();
  Transaction transaction(*db);
  // Read before the DELETE, whose cascade empties the player's bests and with them the list of
  // boards to clear in the index.
  auto bests = PlayerBests(*db, playerId);
  // The cascades take devices, sessions, tickets, bests, answers, achievements and codes.
  db->Prepare("DELETE FROM players WHERE id = ?").Bind(1, playerId).Run();
  // Changes() counts the player's own row and not the cascaded ones, so it is 0 only when there
  // was no such player.
  bool deleted = db->Changes() > 0;
  transaction.Commit();
  // Done after the commit, so a deletion that fails leaves the index as it was.
  for (auto& [board, key] : bests) ranks.Remove(board, playerId);
  std::unique_lock lock(namesMutex);
  names.erase(playerId);
  return deleted;
}

bool SqliteStore::SetBanned(const std::string& playerId, bool banned) {
  auto db = pool.Take();
  db->Prepare("UPDATE players SET banned = ? WHERE id = ?").Bind(1, std::int64_t(banned)).Bind(2, playerId).Run();
  // An UPDATE counts the rows it matches even when the value stays the same, so banning twice
  // still reports the player as found. It is read here because the DELETE below sets a new count.
  bool found = db->Changes() > 0;
  if (found && banned) {
    // A banned player's sessions end at once.
    db->Prepare("DELETE FROM sessions WHERE player_id = ?").Bind(1, playerId).Run();
  }
  return found;
}

// The player, tickets and stored answers stay; only the bests go. The result is false for a player
// without scores as well as for an unknown one.
bool SqliteStore::RemoveScores(const std::string& playerId) {
  auto db = pool.Take();
  Transaction transaction(*db);
  auto bests = PlayerBests(*db, playerId);
  db->Prepare("DELETE FROM bests WHERE player_id = ?").Bind(1, playerId).Run();
  transaction.Commit();
  for (auto& [board, key] : bests) ranks.Remove(board, playerId);
  return !bests.empty();
}

void SqliteStore::AddLinkCode(const std::string& codeHash, const std::string& playerId, std::int64_t expiresAt) {
  auto db = pool.Take();
  db->Prepare("INSERT INTO link_codes (code_hash, player_id, expires_at) VALUES (?, ?, ?)")
      .Bind(1, codeHash).Bind(2, playerId).Bind(3, expiresAt).Run();
}

// Lookup and deletion share one write transaction, so a code works once: a second claim waits for
// the lock and then finds no row. An expired code is refused like an unknown one.
std::optional<Player> SqliteStore::ClaimLinkCode(const std::string& codeHash, const std::string& secretHash,
                                                 std::int64_t now) {
  auto db = pool.Take();
  Transaction transaction(*db);
  auto find = db->Prepare(
      "SELECT p.id, p.name, p.banned FROM link_codes c JOIN players p ON p.id = c.player_id "
      "WHERE c.code_hash = ? AND c.expires_at > ?");
  find.Bind(1, codeHash).Bind(2, now);
  if (!find.Step()) return std::nullopt;
  Player player = ReadPlayer(find, 0);
  db->Prepare("DELETE FROM link_codes WHERE code_hash = ?").Bind(1, codeHash).Run();
  // A device that already belongs to a player is moved to the code's player and keeps its
  // created_at; the earlier player's row is not touched.
  db->Prepare(
        "INSERT INTO devices (secret_hash, player_id, created_at) VALUES (?, ?, ?) "
        "ON CONFLICT (secret_hash) DO UPDATE SET player_id = excluded.player_id")
      .Bind(1, secretHash).Bind(2, player.id).Bind(3, now).Run();
  transaction.Commit();
  return player;
}

// The first candidate stored for a day wins. If one caller brings 7 and a later one 9, the second
// insert does nothing and both read back 7.
std::uint64_t SqliteStore::DailySeed(const std::string& day, std::uint64_t candidate) {
  auto db = pool.Take();
  db->Prepare("INSERT INTO daily_seeds (day, seed) VALUES (?, ?) ON CONFLICT (day) DO NOTHING")
      .Bind(1, day).Bind(2, static_cast<std::int64_t>(candidate)).Run();
  auto read = db->Prepare("SELECT seed FROM daily_seeds WHERE day = ?");
  read.Bind(1, day);
  read.Step();
  return static_cast<std::uint64_t>(read.Int(0));
}

// All or none: one ticket that breaks a constraint rolls back the whole batch. `used` is left to
// its default of 0.
void SqliteStore::AddTickets(const std::vector<Ticket>& tickets) {
  auto db = pool.Take();
  Transaction transaction(*db);
  for (const Ticket& t : tickets)
    db->Prepare(
          "INSERT INTO tickets (id, player_id, seed, daily, day, issued_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, t.id).Bind(2, t.playerId).Bind(3, static_cast<std::int64_t>(t.seed))
        .Bind(4, std::int64_t(t.daily)).Bind(5, t.day).Bind(6, t.issuedAt).Bind(7, t.expiresAt).Run();
  transaction.Commit();
}

// Returns spent and expired tickets too; telling them apart is left to the caller.
std::optional<Ticket> SqliteStore::FindTicket(const std::string& ticketId) {
  auto db = pool.Take();
  auto find = db->Prepare(
      "SELECT id, player_id, seed, daily, day, issued_at, expires_at, used FROM tickets WHERE id = ?");
  find.Bind(1, ticketId);
  if (!find.Step()) return std::nullopt;
  return Ticket{find.Text(0), find.Text(1), static_cast<std::uint64_t>(find.Int(2)), find.Int(3) != 0,
                find.Text(4), find.Int(5), find.Int(6), find.Int(7) != 0};
}

std::optional<StoredAnswer> SqliteStore::FindAnswer(const std::string& playerId, const std::string& key) {
  auto db = pool.Take();
  auto find = db->Prepare("SELECT status, body FROM answers WHERE player_id = ? AND key = ?");
  find.Bind(1, playerId).Bind(2, key);
  if (!find.Step()) return std::nullopt;
  return StoredAnswer{int(find.Int(0)), find.Text(1)};
}

// Spends the ticket, raises the bests and stores the answer in one transaction, so a retry finds
// either all of it or nothing. A write that is not accepted still spends its ticket and stores its
// answer, with a first best of 0.
WriteOutcome SqliteStore::WriteScore(const ScoreWrite& write) {
  auto db = pool.Take();
  std::vector<std::pair<std::string, RankKey>> raised;
  {
    Transaction transaction(*db);
    db->Prepare("UPDATE tickets SET used = 1 WHERE id = ? AND player_id = ? AND used = 0")
        .Bind(1, write.ticketId).Bind(2, write.playerId).Run();
    // No row changes when the ticket is unknown, another player's or already used. The three give
    // the same outcome, and of two requests racing for one ticket only the first gets past here.
    if (db->Changes() == 0) return WriteOutcome::TicketSpent;
    std::int64_t firstBest = 0;
    for (std::size_t i = 0; write.accepted && i < write.boards.size(); ++i) {
      const std::string& board = write.boards[i];
      auto old = db->Prepare("SELECT score FROM bests WHERE board = ? AND player_id = ?");
      old.Bind(1, board).Bind(2, write.playerId);
      std::optional<std::int64_t> before;
      if (old.Step()) before = old.Int(0);
      std::int64_t best = before ? std::max(*before, write.score) : write.score;
      // Taken before the `continue` below, so the answer carries the best on the first board even
      // when this score did not beat it: 300 stored and 250 played gives 300.
      if (i == 0) firstBest = best;
      // An equal score changes nothing either, so the player keeps the seq and reached_at of the
      // first time it was reached.
      if (before && *before >= write.score) continue;
      // Each raised board draws its own number from the shared counter: 41 becomes 42 and 42 is
      // returned. A rollback gives the number back. The update is complete after the first Step,
      // and the statement is reset at the end of this pass, before the commit.
      auto next = db->Prepare("UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value");
      next.Step();
      RankKey key{write.score, next.Int(0)};
      db->Prepare(
            "INSERT INTO bests (board, player_id, score, seq, reached_at) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, seq = excluded.seq, "
            "reached_at = excluded.reached_at")
          .Bind(1, board).Bind(2, write.playerId).Bind(3, key.score).Bind(4, key.seq).Bind(5, write.now).Run();
      raised.push_back({board, key});
    }
    // Runs while the write lock is held, so slow work in this callback holds up other writers; a
    // throw from it undoes the ticket and the bests.
    StoredAnswer answer = write.answer(firstBest);
    db->Prepare("INSERT INTO answers (player_id, key, status, body, created_at) VALUES (?, ?, ?, ?, ?) "
                "ON CONFLICT (player_id, key) DO NOTHING")
        .Bind(1, write.playerId).Bind(2, write.idempotencyKey).Bind(3, std::int64_t(answer.status))
        .Bind(4, answer.body).Bind(5, write.now).Run();
    if (db->Changes() == 0) return WriteOutcome::KeyTaken;  // rolled back with the transaction
    transaction.Commit();
  }
  // `raised` outlives the transaction's block so that the index learns of a score only after it is
  // committed.
  for (auto& [board, key] : raised) ranks.Raise(board, write.playerId, key);
  return WriteOutcome::Written;
}

// Sends the player's stored bests to the index again, for when the two may differ. It raises only
// and does not remove boards the player has left.
void SqliteStore::ReindexPlayer(const std::string& playerId) {
  auto db = pool.Take();
  for (auto& [board, key] : PlayerBests(*db, playerId)) ranks.Raise(board, playerId, key);
}

// The shared lock lets many readers look up names at once, and it is released before the query so
// that a slow read does not block a rename.
std::string SqliteStore::NameOf(SqliteDb& db, const std::string& playerId) {
  {
    std::shared_lock lock(namesMutex);
    auto found = names.find(playerId);
    if (found != names.end()) return found->second;
  }
  auto find = db.Prepare("SELECT name FROM players WHERE id = ?");
  find.Bind(1, playerId);
  // An unknown player gives an empty name, which is not cached.
  if (!find.Step()) return {};
  std::unique_lock lock(namesMutex);
  // try_emplace keeps an entry that appeared meanwhile: if this read "Ann" and a rename then
  // cached "Bea", "Bea" stays and is returned.
  return names.try_emplace(playerId, find.Text(0)).first->second;
}

BoardEntry SqliteStore::Entry(SqliteDb& db, const RankedPlayer& ranked) {
  return {ranked.rank, ranked.playerId, NameOf(db, ranked.playerId), ranked.key.score};
}

std::optional<BoardEntry> SqliteStore::Rank(const std::string& board, const std::string& playerId) {
  auto ranked = ranks.Rank(board, playerId);
  if (!ranked) return std::nullopt;
  auto db = pool.Take();
  return Entry(*db, *ranked);
}

// The total and the order come from the index as it was at the first line. A player deleted after
// that can still be listed, with an empty name.
BoardPage SqliteStore::ReadBoard(const std::string& board, int top, const std::string& playerId, int around) {
  RankPage page = ranks.Page(board, top, playerId, around);
  auto db = pool.Take();
  Transaction reads(*db, false);
  BoardPage out;
  out.total = page.total;
  for (auto& r : page.top) out.top.push_back(Entry(*db, r));
  if (page.me) out.me = Entry(*db, *page.me);
  for (auto& r : page.around) out.around.push_back(Entry(*db, r));
  reads.Commit();
  return out;
}

// Counts each report once. The key is player and clientId, without the achievement, so a repeated
// id adds nothing and the caller gets the state as it stands.
Achievement SqliteStore::AddSteps(const std::string& playerId, const std::string& achievementId,
                                  const std::string& clientId, std::int64_t steps, std::int64_t total,
                                  std::int64_t now) {
  auto db = pool.Take();
  Transaction transaction(*db);
  db->Prepare("INSERT INTO achievement_reports (player_id, client_id) VALUES (?, ?) ON CONFLICT DO NOTHING")
      .Bind(1, playerId).Bind(2, clientId).Run();
  if (db->Changes() > 0) {
    // The numbered parameters are bound once and used several times. With a total of 10, 4 steps
    // stored and 7 reported, steps becomes min(11, 10) = 10 and, as 11 >= 10, unlocked_at becomes
    // now. Both expressions see the old steps value, and coalesce keeps the first unlock time
    // through later reports.
    db->Prepare(
          "INSERT INTO achievements (player_id, id, steps, unlocked_at) VALUES (?1, ?2, min(?3, ?4), "
          "CASE WHEN ?3 >= ?4 THEN ?5 END) ON CONFLICT (player_id, id) DO UPDATE SET "
          "steps = min(steps + ?3, ?4), unlocked_at = coalesce(unlocked_at, CASE WHEN steps + ?3 >= ?4 THEN ?5 END)")
        .Bind(1, playerId).Bind(2, achievementId).Bind(3, steps).Bind(4, total).Bind(5, now).Run();
  }
  auto read = db->Prepare("SELECT steps, unlocked_at IS NOT NULL FROM achievements WHERE player_id = ? AND id = ?");
  read.Bind(1, playerId).Bind(2, achievementId);
  // Returned as it is, with no steps and locked, when the player has no row for this achievement.
  Achievement result{achievementId, 0, false};
  if (read.Step()) result = {achievementId, read.Int(0), read.Int(1) != 0};
  transaction.Commit();
  return result;
}

// Lists only achievements with a stored row, in no promised order.
std::vector<Achievement> SqliteStore::Achievements(const std::string& playerId) {
  auto db = pool.Take();
  auto rows = db->Prepare("SELECT id, steps, unlocked_at IS NOT NULL FROM achievements WHERE player_id = ?");
  rows.Bind(1, playerId);
  std::vector<Achievement> out;
  while (rows.Step()) out.push_back({rows.Text(0), rows.Int(1), rows.Int(2) != 0});
  return out;
}

// The scores themselves are in the bests table, from which the loader given to ranks in the
// constructor can read a board back.
void SqliteStore::RebuildRanks() { ranks.Clear(); }

}  // namespace server
