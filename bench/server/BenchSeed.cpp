/*
 * Migrates the chosen database, then loads the whole plan in one transaction, by way of SQLite or
 * PostgreSQL. Both paths insert the players first and derive one global best for each, then add
 * sessions and tickets one statement at a time. Tokens, ticket names and ticket owners are
 * computed from a number alone, so a caller can name a seeded row without reading the database.
 */
#include "BenchSeed.h"

#include "services/SignInService.h"
#include "store/postgres/PgConnection.h"
#include "store/postgres/PgMigrations.h"
#include "store/sqlite/SqliteDb.h"
#include "store/sqlite/SqliteMigrations.h"

namespace serverbench {

using namespace server;

std::string TokenOf(int player) { return "bench-token-" + std::to_string(player); }
std::string TicketOf(int n) { return "bench-ticket-" + std::to_string(n); }
// Owners wrap round the players who hold a session: with 20000 sessions, ticket 19999 belongs to
// player 20000 and ticket 20000 to player 1 again. The plan's sessions must not be zero here.
int TicketOwner(int n, const SeedPlan& plan) { return 1 + n % plan.sessions; }

static constexpr std::int64_t farFuture = 4102444800000;  // 2100

static void SeedSqlite(const std::string& path, const SeedPlan& plan) {
  sqlite::SqliteDb db(path);
  sqlite::Migrate(db);
  sqlite::Transaction transaction(db);
  db.Prepare(R"(WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < ?)
                INSERT INTO players (id, name, created_at) SELECT 'p' || n, 'Bench' || n, 0 FROM g)")
      .Bind(1, std::int64_t(plan.players)).Run();
  // Scores spread like a game's: many low, few high, with ties.
  db.Prepare(R"(INSERT INTO bests (board, player_id, score, seq, reached_at)
                SELECT 'global', id, (abs(random()) % 3000) * (abs(random()) % 3000) / 3000, rowid, 0 FROM players)")
      .Run();
  // The bests took their seq from the players' rowids, so the counter is moved up to match the
  // last one handed out.
  db.Prepare("UPDATE counters SET value = ? WHERE name = 'seq'").Bind(1, std::int64_t(plan.players)).Run();
  for (int p = 1; p <= plan.sessions; ++p)
    db.Prepare("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?, ?, ?)")
        .Bind(1, SignInService::TokenHash(TokenOf(p))).Bind(2, "p" + std::to_string(p)).Bind(3, farFuture).Run();
  for (int t = 0; t < plan.tickets; ++t)
    db.Prepare("INSERT INTO tickets (id, player_id, seed, daily, day, issued_at, expires_at) VALUES (?, ?, 1, 0, '2026-12-25', 0, ?)")
        .Bind(1, TicketOf(t)).Bind(2, "p" + std::to_string(TicketOwner(t, plan))).Bind(3, farFuture).Run();
  transaction.Commit();
}

static void SeedPostgres(const std::string& conninfo, const SeedPlan& plan) {
  pg::PgConnection c(conninfo);
  pg::Migrate(c);
  c.Exec("SET statement_timeout = 0");  // a million rows take longer than a request may
  pg::PgTransaction transaction(c);
  c.Run("seed_players", "INSERT INTO players (id, name, created_at) SELECT 'p' || n, 'Bench' || n, 0 FROM generate_series(1, $1::int) n",
        {std::to_string(plan.players)});
  // Multiplying two rolls pulls scores down: 1500 and 1500 give 750. Here nextval advances the
  // sequence itself, so no counter needs setting afterwards.
  c.Run("seed_bests",
        "INSERT INTO bests (board, player_id, score, seq, reached_at) SELECT 'global', 'p' || n, "
        "floor(random() * 3000) * floor(random() * 3000) / 3000, nextval('best_seq'), 0 FROM generate_series(1, $1::int) n",
        {std::to_string(plan.players)});
  for (int p = 1; p <= plan.sessions; ++p)
    c.Run("seed_session", "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)",
          {SignInService::TokenHash(TokenOf(p)), "p" + std::to_string(p), std::to_string(farFuture)});
  for (int t = 0; t < plan.tickets; ++t)
    c.Run("seed_ticket", "INSERT INTO tickets (id, player_id, seed, daily, day, issued_at, expires_at) VALUES ($1, $2, 1, 0, '2026-12-25', 0, $3)",
          {TicketOf(t), "p" + std::to_string(TicketOwner(t, plan)), std::to_string(farFuture)});
  transaction.Commit();
  // Refreshes the planner's statistics, so queries are planned for the filled tables and not for
  // empty ones.
  c.Exec("ANALYZE");
}

void Seed(const std::string& db, const SeedPlan& plan) {
  // Matches only at position 0; "sqlite:/tmp/b.db" opens "/tmp/b.db", and a string without the
  // prefix goes whole to PostgreSQL.
  if (db.rfind("sqlite:", 0) == 0) SeedSqlite(db.substr(7), plan);
  else SeedPostgres(db, plan);
}

}  // namespace serverbench
