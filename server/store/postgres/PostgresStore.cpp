/*
 * Implements the store on pooled PostgreSQL connections, with leaderboard ranks served from a
 * Redis index. Database work goes through With, which lends a connection to a lambda; work of
 * several statements that must hold together opens a PgTransaction inside it, and leaving without
 * Commit rolls back. The bests table is the source for ranks: writers commit there first and touch
 * the index afterwards, so the index never gets a score that was rolled back. Board reads go the
 * other way, taking ranks and scores from the index and then names from the players table.
 */
#include "store/postgres/PostgresStore.h"

#include "store/postgres/PgMigrations.h"

#include <unordered_map>

namespace server {

using pg::PgConnection;
using pg::PgTransaction;
using pg::Result;

static std::string S(std::int64_t v) { return std::to_string(v); }

// The return type is deduced from the body, so this definition has to stay above its first use in
// the file.
template <typename Work>
auto PostgresStore::With(Work work) {
  auto lease = pool.Take();
  try {
    return work(*lease);
  } catch (const pg::StatementFailed&) {
    // The statement failed but the connection still works. A transaction opened by the work was
    // already rolled back while the exception left the lambda, so the lease can go back as usual.
    throw;
  } catch (...) {
    // Everything else, a lost connection above all, leaves the connection in an unknown state, so
    // it is given up.
    lease.Broken();
    throw;
  }
}

// Opens the pool, hands the rank index a loader and migrates the schema before any other method
// can run. The loader feeds the index all bests of one board, each as player id, score and seq. It
// calls With and so needs the pool, which is declared before ranks and therefore built earlier and
// destroyed later.
PostgresStore::PostgresStore(std::string info, const std::string& redisUrl)
    : conninfo(std::move(info)),
      pool([this] { return std::make_unique<PgConnection>(conninfo); }),
      ranks(redisUrl, [this](const std::string& board, const std::function<void(const std::string&, RankKey)>& add) {
        With([&](PgConnection& c) {
          Result r = c.Run("bests_of_board", "SELECT player_id, score, seq FROM bests WHERE board = $1", {board});
          for (int i = 0; i < r.Rows(); ++i) add(r.Text(i, 0), {r.Int(i, 1), r.Int(i, 2)});
          return 0;
        });
      }) {
  With([](PgConnection& c) {
    pg::Migrate(c);
    return 0;
  });
}

int PostgresStore::SchemaVersion() {
  return With([](PgConnection& c) { return pg::CurrentVersion(c); });
}

// Expects the columns id, name, banned in that order; the queries that feed it must keep to it.
// Flags are stored as BIGINT, hence the comparison with 0.
static Player ReadPlayer(const Result& r, int row) { return {r.Text(row, 0), r.Text(row, 1), r.Int(row, 2) != 0}; }

// Looks the device up first, so a known device costs one query and `fresh` goes unused. Otherwise
// it adds player and device in one transaction, and if another request added the device meanwhile,
// it looks up again and returns that request's player.
Player PostgresStore::SignInDevice(const std::string& secretHash, const Player& fresh, std::int64_t now) {
  return With([&](PgConnection& c) {
    const char* find = "SELECT p.id, p.name, p.banned FROM devices d JOIN players p ON p.id = d.player_id WHERE d.secret_hash = $1";
    Result found = c.Run("device_find", find, {secretHash});
    if (found.Rows() > 0) return ReadPlayer(found, 0);
    // The lambda is called on the spot to bound the transaction: a lost race has rolled back its
    // spare player before the second lookup below.
    auto made = [&]() -> std::optional<Player> {
      PgTransaction transaction(c);
      // The player goes in first because the device row refers to it by foreign key.
      c.Run("player_add", "INSERT INTO players (id, name, created_at) VALUES ($1, $2, $3)", {fresh.id, fresh.name, S(now)});
      Result added = c.Run("device_add",
                           "INSERT INTO devices (secret_hash, player_id, created_at) VALUES ($1, $2, $3) "
                           "ON CONFLICT (secret_hash) DO NOTHING",
                           {secretHash, fresh.id, S(now)});
      // The same device signed in twice at once: the other request made its player, and
      // leaving without a commit takes this one back.
      if (added.Affected() == 0) return std::nullopt;
      transaction.Commit();
      return fresh;
    }();
    if (made) return *made;
    return ReadPlayer(c.Run("device_find", find, {secretHash}), 0);
  });
}

void PostgresStore::AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresAt) {
  With([&](PgConnection& c) {
    return c.Run("session_add", "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)",
                 {tokenHash, playerId, S(expiresAt)});
  });
}

// The expiry moment itself is too late: a session with expires_at 1000 is found at 999 but not at
// 1000.
std::optional<Player> PostgresStore::SessionPlayer(const std::string& tokenHash, std::int64_t now) {
  return With([&](PgConnection& c) -> std::optional<Player> {
    Result r = c.Run("session_find",
                     "SELECT p.id, p.name, p.banned FROM sessions s JOIN players p ON p.id = s.player_id "
                     "WHERE s.token_hash = $1 AND s.expires_at > $2",
                     {tokenHash, S(now)});
    if (r.Rows() == 0) return std::nullopt;
    return ReadPlayer(r, 0);
  });
}

std::optional<Player> PostgresStore::FindPlayer(const std::string& playerId) {
  return With([&](PgConnection& c) -> std::optional<Player> {
    Result r = c.Run("player_find", "SELECT id, name, banned FROM players WHERE id = $1", {playerId});
    if (r.Rows() == 0) return std::nullopt;
    return ReadPlayer(r, 0);
  });
}

// An unknown id matches no row and passes silently.
void PostgresStore::RenamePlayer(const std::string& playerId, const std::string& name) {
  With([&](PgConnection& c) { return c.Run("player_rename", "UPDATE players SET name = $1 WHERE id = $2", {name, playerId}); });
}

std::vector<std::pair<std::string, RankKey>> PostgresStore::PlayerBests(PgConnection& c, const std::string& playerId) {
  Result r = c.Run("bests_of_player", "SELECT board, score, seq FROM bests WHERE player_id = $1", {playerId});
  std::vector<std::pair<std::string, RankKey>> bests;
  for (int i = 0; i < r.Rows(); ++i) bests.push_back({r.Text(i, 0), {r.Int(i, 1), r.Int(i, 2)}});
  return bests;
}

// Returns whether the player row existed. The dependent rows go by the schema's cascades, the rank
// entries by hand after the commit.
bool PostgresStore::DeletePlayer(const std::string& playerId) {
  auto [bests, deleted] = With([&](PgConnection& c) {
    PgTransaction transaction(c);
    // Must come before the delete: the cascade takes the bests rows too, and then nothing would
    // tell which boards to clear in the index.
    auto found = PlayerBests(c, playerId);
    bool gone = c.Run("player_delete", "DELETE FROM players WHERE id = $1", {playerId}).Affected() > 0;
    transaction.Commit();
    return std::pair(found, gone);
  });
  for (auto& [board, key] : bests) ranks.Remove(board, playerId);
  return deleted;
}

// A ban also ends the player's sessions in the same transaction, so there is no moment with the
// ban stored and the old sessions alive. Lifting a ban does not bring them back. Returns false for
// an unknown player.
bool PostgresStore::SetBanned(const std::string& playerId, bool banned) {
  return With([&](PgConnection& c) {
    PgTransaction transaction(c);
    bool found = c.Run("player_ban", "UPDATE players SET banned = $1 WHERE id = $2", {S(banned), playerId}).Affected() > 0;
    if (found && banned) c.Run("sessions_drop", "DELETE FROM sessions WHERE player_id = $1", {playerId});
    transaction.Commit();
    return found;
  });
}

// Clears the bests but keeps tickets, kept answers and achievements. False means there were no
// bests to remove, whether or not the player exists.
bool PostgresStore::RemoveScores(const std::string& playerId) {
  auto bests = With([&](PgConnection& c) {
    PgTransaction transaction(c);
    auto found = PlayerBests(c, playerId);
    c.Run("bests_drop", "DELETE FROM bests WHERE player_id = $1", {playerId});
    transaction.Commit();
    return found;
  });
  for (auto& [board, key] : bests) ranks.Remove(board, playerId);
  return !bests.empty();
}

void PostgresStore::AddLinkCode(const std::string& codeHash, const std::string& playerId, std::int64_t expiresAt) {
  With([&](PgConnection& c) {
    return c.Run("link_add", "INSERT INTO link_codes (code_hash, player_id, expires_at) VALUES ($1, $2, $3)",
                 {codeHash, playerId, S(expiresAt)});
  });
}

// Points the device at the code's player, adding the device if it is new. The player it belonged
// to before is not deleted.
std::optional<Player> PostgresStore::ClaimLinkCode(const std::string& codeHash, const std::string& secretHash,
                                                   std::int64_t now) {
  return With([&](PgConnection& c) -> std::optional<Player> {
    PgTransaction transaction(c);
    // Checking and spending are one statement, so of two requests with the same code only one gets
    // the row back. An expired code matches nothing and is refused like an unknown one.
    Result code = c.Run("link_take", "DELETE FROM link_codes WHERE code_hash = $1 AND expires_at > $2 RETURNING player_id",
                        {codeHash, S(now)});
    if (code.Rows() == 0) return std::nullopt;
    Result p = c.Run("player_find", "SELECT id, name, banned FROM players WHERE id = $1", {code.Text(0, 0)});
    c.Run("device_move",
          "INSERT INTO devices (secret_hash, player_id, created_at) VALUES ($1, $2, $3) "
          "ON CONFLICT (secret_hash) DO UPDATE SET player_id = excluded.player_id",
          {secretHash, code.Text(0, 0), S(now)});
    transaction.Commit();
    return ReadPlayer(p, 0);
  });
}

// Offers the candidate, then reads back what is stored. The insert does nothing when the day
// already has a seed, so later callers get the first one and their own candidate is dropped.
std::uint64_t PostgresStore::DailySeed(const std::string& day, std::uint64_t candidate) {
  return With([&](PgConnection& c) {
    c.Run("seed_offer", "INSERT INTO daily_seeds (day, seed) VALUES ($1, $2) ON CONFLICT (day) DO NOTHING",
          {day, std::to_string(candidate)});
    return std::uint64_t(c.Run("seed_read", "SELECT seed FROM daily_seeds WHERE day = $1", {day}).Int(0, 0));
  });
}

// One transaction for the whole batch: if one insert fails, none of the tickets is kept. The used
// column is left to its default of 0.
void PostgresStore::AddTickets(const std::vector<Ticket>& tickets) {
  With([&](PgConnection& c) {
    PgTransaction transaction(c);
    for (const Ticket& t : tickets)
      c.Run("ticket_add",
            "INSERT INTO tickets (id, player_id, seed, daily, day, issued_at, expires_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {t.id, t.playerId, std::to_string(t.seed), S(t.daily), t.day, S(t.issuedAt), S(t.expiresAt)});
    transaction.Commit();
    return 0;
  });
}

// Spent and expired tickets are returned too, so the caller must look at used and expiresAt. The
// column order follows the fields of Ticket, which is filled by position.
std::optional<Ticket> PostgresStore::FindTicket(const std::string& ticketId) {
  return With([&](PgConnection& c) -> std::optional<Ticket> {
    Result r = c.Run("ticket_find",
                     "SELECT id, player_id, seed, daily, day, issued_at, expires_at, used FROM tickets WHERE id = $1",
                     {ticketId});
    if (r.Rows() == 0) return std::nullopt;
    return Ticket{r.Text(0, 0), r.Text(0, 1), std::uint64_t(r.Int(0, 2)), r.Int(0, 3) != 0,
                  r.Text(0, 4), r.Int(0, 5), r.Int(0, 6), r.Int(0, 7) != 0};
  });
}

std::optional<StoredAnswer> PostgresStore::FindAnswer(const std::string& playerId, const std::string& key) {
  return With([&](PgConnection& c) -> std::optional<StoredAnswer> {
    Result r = c.Run("answer_find", "SELECT status, body FROM answers WHERE player_id = $1 AND key = $2", {playerId, key});
    if (r.Rows() == 0) return std::nullopt;
    return StoredAnswer{int(r.Int(0, 0)), r.Text(0, 1)};
  });
}

// Spends the ticket, raises the bests, then stores the answer, in one transaction. The ticket
// comes first, so repeating a finished request ends as TicketSpent even with the same key;
// KeyTaken arises when the key was already used with another ticket.
WriteOutcome PostgresStore::WriteScore(const ScoreWrite& write) {
  std::vector<std::pair<std::string, RankKey>> raised;
  WriteOutcome outcome = With([&](PgConnection& c) {
    raised.clear();  // a retried attempt starts again
    PgTransaction transaction(c);
    // Test and update are one statement: a racing request waits on the row, then finds used = 1
    // and changes nothing. A ticket that is unknown or belongs to another player also ends as
    // TicketSpent.
    if (c.Run("ticket_spend", "UPDATE tickets SET used = 1 WHERE id = $1 AND player_id = $2 AND used = 0",
              {write.ticketId, write.playerId}).Affected() == 0)
      return WriteOutcome::TicketSpent;
    std::int64_t firstBest = 0;
    for (std::size_t i = 0; write.accepted && i < write.boards.size(); ++i) {
      // Inserts a first best or raises a lower one, and returns a row only if it wrote. With 700
      // stored, 900 replaces it and takes a new seq; 650 or an equal 700 returns no row, so the
      // earlier seq and reached_at stay and the 700 is read below.
      Result r = c.Run("best_raise",
                       "INSERT INTO bests (board, player_id, score, seq, reached_at) VALUES ($1, $2, $3, nextval('best_seq'), $4) "
                       "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, seq = excluded.seq, "
                       "reached_at = excluded.reached_at WHERE bests.score < excluded.score RETURNING score, seq",
                       {write.boards[i], write.playerId, S(write.score), S(write.now)});
      std::int64_t best = write.score;
      if (r.Rows() > 0) {
        raised.push_back({write.boards[i], {r.Int(0, 0), r.Int(0, 1)}});
      } else {
        best = c.Run("best_read", "SELECT score FROM bests WHERE board = $1 AND player_id = $2",
                     {write.boards[i], write.playerId}).Int(0, 0);
      }
      if (i == 0) firstBest = best;
    }
    // Called before the commit, so an exception from it undoes the ticket and the bests too. It
    // gets 0 when the score was refused or no boards were named.
    StoredAnswer answer = write.answer(firstBest);
    if (c.Run("answer_add",
              "INSERT INTO answers (player_id, key, status, body, created_at) VALUES ($1, $2, $3, $4, $5) "
              "ON CONFLICT (player_id, key) DO NOTHING",
              {write.playerId, write.idempotencyKey, S(answer.status), answer.body, S(write.now)}).Affected() == 0)
      return WriteOutcome::KeyTaken;  // rolled back with the transaction
    transaction.Commit();
    return WriteOutcome::Written;
  });
  // The score is committed; an index write lost here is healed by the client's retry
  // (ReindexPlayer) or by the next rebuild.
  if (outcome != WriteOutcome::Written) return outcome;
  // Holds just the boards whose row changed; the others need no index write.
  for (auto& [board, key] : raised) ranks.Raise(board, write.playerId, key);
  return outcome;
}

void PostgresStore::ReindexPlayer(const std::string& playerId) {
  auto bests = With([&](PgConnection& c) { return PlayerBests(c, playerId); });
  for (auto& [board, key] : bests) ranks.Raise(board, playerId, key);
}

// Fills in the names with one query for all entries. The ids travel as a single array parameter,
// so the statement text stays the same for any number of them, as a prepared statement needs.
void PostgresStore::Names(std::vector<BoardEntry*>& entries) {
  if (entries.empty()) return;
  std::string array = "{";
  for (auto* e : entries) {
    if (array.size() > 1) array += ",";
    array += "\"";
    for (char ch : e->playerId) {
      // Every id is quoted, so within it a quote or backslash needs a backslash before it;
      // otherwise such an id would end its element early or change the array.
      if (ch == '"' || ch == '\\') array += '\\';
      array += ch;
    }
    array += "\"";
  }
  array += "}";
  auto names = With([&](PgConnection& c) {
    Result r = c.Run("names_of", "SELECT id, name FROM players WHERE id = ANY($1::text[])", {array});
    std::unordered_map<std::string, std::string> out;
    for (int i = 0; i < r.Rows(); ++i) out[r.Text(i, 0)] = r.Text(i, 1);
    return out;
  });
  // A player missing from the result, such as one deleted since the index was read, gets an empty
  // name.
  for (auto* e : entries) e->name = names[e->playerId];
}

// Answers from the index alone and leaves the name empty; ReadBoard is the one that looks names
// up.
std::optional<BoardEntry> PostgresStore::Rank(const std::string& board, const std::string& playerId) {
  auto ranked = ranks.Rank(board, playerId);
  if (!ranked) return std::nullopt;
  return BoardEntry{ranked->rank, playerId, "", ranked->key.score};
}

BoardPage PostgresStore::ReadBoard(const std::string& board, int top, const std::string& playerId, int around) {
  RankPage page = ranks.Page(board, top, playerId, around);
  BoardPage out;
  out.total = page.total;
  auto entry = [](const RankedPlayer& r) { return BoardEntry{r.rank, r.playerId, "", r.key.score}; };
  for (auto& r : page.top) out.top.push_back(entry(r));
  if (page.me) out.me = entry(*page.me);
  for (auto& r : page.around) out.around.push_back(entry(r));
  // Pointers are collected only once both lists are complete, because a later push_back could move
  // the entries and leave the pointers dangling.
  std::vector<BoardEntry*> named;
  for (auto& e : out.top) named.push_back(&e);
  for (auto& e : out.around) named.push_back(&e);
  if (out.me) named.push_back(&*out.me);
  Names(named);
  return out;
}

// Records the client id first and adds the steps only if it was new, so a repeated report just
// reads the current state. With a total of 10, reports of 4 and 7 give 4, then 11 capped to 10,
// which unlocks it. The coalesce keeps the first unlock time through later reports.
Achievement PostgresStore::AddSteps(const std::string& playerId, const std::string& achievementId,
                                    const std::string& clientId, std::int64_t steps, std::int64_t total,
                                    std::int64_t now) {
  return With([&](PgConnection& c) {
    PgTransaction transaction(c);
    if (c.Run("report_add", "INSERT INTO achievement_reports (player_id, client_id) VALUES ($1, $2) ON CONFLICT DO NOTHING",
              {playerId, clientId}).Affected() > 0)
      c.Run("achievement_add",
            "INSERT INTO achievements (player_id, id, steps, unlocked_at) VALUES ($1, $2, LEAST($3::bigint, $4::bigint), "
            "CASE WHEN $3::bigint >= $4::bigint THEN $5::bigint END) ON CONFLICT (player_id, id) DO UPDATE SET "
            "steps = LEAST(achievements.steps + $3::bigint, $4::bigint), unlocked_at = coalesce(achievements.unlocked_at, "
            "CASE WHEN achievements.steps + $3::bigint >= $4::bigint THEN $5::bigint END)",
            {playerId, achievementId, S(steps), S(total), S(now)});
    Result r = c.Run("achievement_read",
                     "SELECT steps, unlocked_at IS NOT NULL FROM achievements WHERE player_id = $1 AND id = $2",
                     {playerId, achievementId});
    transaction.Commit();
    // Happens when the client id was already counted for a different achievement, since ids are
    // unique per player and not per achievement.
    if (r.Rows() == 0) return Achievement{achievementId, 0, false};
    return Achievement{achievementId, r.Int(0, 0), r.Text(0, 1) == "t"};
  });
}

// Lists only achievements with a stored row, in no set order. PostgreSQL sends a boolean as the
// text t or f.
std::vector<Achievement> PostgresStore::Achievements(const std::string& playerId) {
  return With([&](PgConnection& c) {
    Result r = c.Run("achievements_of", "SELECT id, steps, unlocked_at IS NOT NULL FROM achievements WHERE player_id = $1",
                     {playerId});
    std::vector<Achievement> out;
    for (int i = 0; i < r.Rows(); ++i) out.push_back({r.Text(i, 0), r.Int(i, 1), r.Text(i, 2) == "t"});
    return out;
  });
}

// Touches only the index; the bests stay, and the loader from the constructor reads them back.
void PostgresStore::RebuildRanks() { ranks.DropAll(); }

}  // namespace server
