/*
 * Brings a database's schema up to date by running numbered SQL steps, and records each one as a
 * row in schema_version. Migrate loops: it opens a write transaction, reads the version, runs the
 * one step that follows and commits, until the wanted version is reached. A step and its version
 * row commit together, so a crash leaves the schema at a whole version and the next start goes on
 * from there.
 */
#include "store/sqlite/SqliteMigrations.h"

#include "common/Log.h"

#include <iterator>

#include <stdexcept>

namespace server::sqlite {

// steps[n] takes the schema from version n to n + 1, so a step's position is its number and new
// ones go only at the end. The cascades need foreign_keys on, which SqliteDb sets for each
// connection. Step 3 indexes player_id only in tables whose primary key does not begin with it;
// answers, achievements and achievement_reports need no index of their own.
static const char* const steps[] = {
    // 1: players, sign-in, tickets, boards, achievements
    R"(CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL,
         banned INTEGER NOT NULL DEFAULT 0);
       CREATE TABLE devices (secret_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, created_at INTEGER NOT NULL);
       CREATE TABLE sessions (token_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, expires_at INTEGER NOT NULL);
       CREATE TABLE daily_seeds (day TEXT PRIMARY KEY, seed INTEGER NOT NULL);
       CREATE TABLE tickets (id TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, seed INTEGER NOT NULL,
         daily INTEGER NOT NULL, day TEXT NOT NULL, issued_at INTEGER NOT NULL,
         expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
       CREATE TABLE bests (board TEXT NOT NULL,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, score INTEGER NOT NULL,
         seq INTEGER NOT NULL, reached_at INTEGER NOT NULL, PRIMARY KEY (board, player_id));
       CREATE TABLE answers (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         key TEXT NOT NULL, status INTEGER NOT NULL, body TEXT NOT NULL, created_at INTEGER NOT NULL,
         PRIMARY KEY (player_id, key));
       CREATE TABLE achievements (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         id TEXT NOT NULL, steps INTEGER NOT NULL, unlocked_at INTEGER, PRIMARY KEY (player_id, id));
       CREATE TABLE achievement_reports (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         client_id TEXT NOT NULL, PRIMARY KEY (player_id, client_id));
       CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
       INSERT INTO counters VALUES ('seq', 0);)",
    // 2: linking a second device
    R"(CREATE TABLE link_codes (code_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, expires_at INTEGER NOT NULL);)",
    // 3: a player's rows found without a scan (deletion, cascades) and expired rows pruned
    R"(CREATE INDEX devices_player ON devices(player_id);
       CREATE INDEX sessions_player ON sessions(player_id);
       CREATE INDEX tickets_player ON tickets(player_id);
       CREATE INDEX bests_player ON bests(player_id);
       CREATE INDEX link_codes_player ON link_codes(player_id);
       CREATE INDEX tickets_expiry ON tickets(expires_at);
       CREATE INDEX answers_created ON answers(created_at);)",
};

int LatestVersion() { return int(std::size(steps)); }

int CurrentVersion(SqliteDb& db) {
  db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  auto read = db.Prepare("SELECT max(version) FROM schema_version");
  // max() over an empty table still returns one row, holding NULL, which counts as version 0.
  return read.Step() && !read.IsNull(0) ? int(read.Int(0)) : 0;
}

void Migrate(SqliteDb& db, int upTo) {
  if (upTo < 0) upTo = LatestVersion();
  for (;;) {
    // BEGIN IMMEDIATE takes the write lock before the version is read, so two servers starting
    // together cannot both run the same step: the second waits, then reads the new version.
    Transaction transaction(db);
    int version = CurrentVersion(db);
    // A newer server wrote this schema: an older one must not guess at its meaning.
    if (version > LatestVersion())
      throw std::runtime_error("the database's schema is version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(LatestVersion()));
    // Leaves without a commit; the rollback has no step to undo.
    if (version >= upTo) return;
    // From an empty database, version 0 runs steps[0] and records 1, then steps[1] records 2 and
    // steps[2] records 3, where the loop ends.
    db.Exec(steps[version]);
    db.Prepare("INSERT INTO schema_version VALUES (?)").Bind(1, std::int64_t(version + 1)).Run();
    transaction.Commit();
    Log::Info("migrated", {{"store", "sqlite"}, {"version", version + 1}});
  }
}

}  // namespace server::sqlite
