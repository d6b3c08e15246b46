/*
 * Keeps the PostgreSQL schema as a list of SQL steps and brings a database up to a wanted version.
 * A step's position in the list is its version, and schema_version gets one row for each step
 * applied, so the highest row tells which step comes next. Migrate loops: a pass takes the lock,
 * reads the version and runs at most one step in its own transaction, so a failure keeps the steps
 * already committed.
 */
#include "store/postgres/PgMigrations.h"

#include "common/Log.h"

#include <iterator>

#include <stdexcept>

namespace server::pg {

// Add new steps at the end and leave the old ones alone: a database that has recorded a step does
// not run it again, so an edit would reach new databases only. DeletePlayer relies on the ON
// DELETE CASCADE clauses, since it deletes just the players row.
static const char* const steps[] = {
    // 1: players, sign-in, tickets, boards, achievements
    R"(CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at BIGINT NOT NULL,
         banned BIGINT NOT NULL DEFAULT 0);
       CREATE TABLE devices (secret_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, created_at BIGINT NOT NULL);
       CREATE TABLE sessions (token_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL);
       CREATE TABLE daily_seeds (day TEXT PRIMARY KEY, seed BIGINT NOT NULL);
       CREATE TABLE tickets (id TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, seed BIGINT NOT NULL,
         daily BIGINT NOT NULL, day TEXT NOT NULL, issued_at BIGINT NOT NULL,
         expires_at BIGINT NOT NULL, used BIGINT NOT NULL DEFAULT 0);
       CREATE TABLE bests (board TEXT NOT NULL,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, score BIGINT NOT NULL,
         seq BIGINT NOT NULL, reached_at BIGINT NOT NULL, PRIMARY KEY (board, player_id));
       CREATE SEQUENCE best_seq;
       CREATE TABLE answers (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         key TEXT NOT NULL, status BIGINT NOT NULL, body TEXT NOT NULL, created_at BIGINT NOT NULL,
         PRIMARY KEY (player_id, key));
       CREATE TABLE achievements (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         id TEXT NOT NULL, steps BIGINT NOT NULL, unlocked_at BIGINT, PRIMARY KEY (player_id, id));
       CREATE TABLE achievement_reports (player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
         client_id TEXT NOT NULL, PRIMARY KEY (player_id, client_id));)",
    // 2: linking a second device
    R"(CREATE TABLE link_codes (code_hash TEXT PRIMARY KEY,
         player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL);)",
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

// The schema_version table must exist by now. While it has no rows, coalesce turns the null
// maximum into 0, meaning no step has run.
int CurrentVersion(PgConnection& c) {
  auto r = c.Run("schema_version", "SELECT coalesce(max(version), 0) FROM schema_version");
  return int(r.Int(0, 0));
}

void Migrate(PgConnection& c, int upTo) {
  if (upTo < 0) upTo = LatestVersion();
  for (;;) {
    PgTransaction transaction(c);
    // Several instances may start at once: one migrates, the others wait and find it done.
    c.Exec("SELECT pg_advisory_xact_lock(87870001)");
    c.Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    int version = CurrentVersion(c);
    // A newer server wrote this schema: an older one must not guess at its meaning.
    if (version > LatestVersion())
      throw std::runtime_error("the database's schema is version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(LatestVersion()));
    if (version >= upTo) {
      transaction.Commit();
      return;
    }
    // The current version is also the index of the next step: at version 1 this runs steps[1],
    // which adds link_codes, and the insert below records 2. A step can hold several statements,
    // which Exec accepts and a prepared statement does not.
    c.Exec(steps[version]);
    c.Run("schema_version_add", "INSERT INTO schema_version VALUES ($1)", {std::to_string(version + 1)});
    // Keeps the schema change and its number together, and releases the lock, which lasts only as
    // long as the transaction.
    transaction.Commit();
    Log::Info("migrated", {{"store", "postgresql"}, {"version", version + 1}});
  }
}

}  // namespace server::pg
