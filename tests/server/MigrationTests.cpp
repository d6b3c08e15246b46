// The schema from an empty database and from every earlier version ends the same, keeping
// what the earlier version held.
#include "StoreFixture.h"

#include "store/postgres/PgMigrations.h"
#include "store/sqlite/SqliteMigrations.h"

namespace servertest {

using namespace server;

// The schema as text, to compare two databases.
static std::string SqliteSchema(const std::string& path) {
  // Opening the file here needs no store, so reading the schema migrates nothing.
  sqlite::SqliteDb db(path);
  // SQLite keeps a NULL `sql` for the indexes it makes itself for PRIMARY KEY and UNIQUE, so
  // coalesce turns that into empty text. Sorting by type and name keeps the order of creation out
  // of the comparison.
  auto rows = db.Prepare("SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name");
  std::string out;
  while (rows.Step()) out += rows.Text(0) + " " + rows.Text(1) + ": " + rows.Text(2) + "\n";
  return out;
}

static std::string PgSchema(pg::PgConnection& c) {
  // Columns and index definitions go into one list, and ORDER BY 1 sorts the two together, so a
  // column added by a late migration lands on the same line as in a fresh database.
  auto r = c.Run("schema_text",
                 "SELECT table_name || '.' || column_name || ' ' || data_type FROM information_schema.columns "
                 "WHERE table_schema = 'public' UNION ALL SELECT indexdef FROM pg_indexes WHERE schemaname = 'public' "
                 "ORDER BY 1");
  std::string out;
  for (int i = 0; i < r.Rows(); ++i) out += r.Text(i, 0) + "\n";
  return out;
}

// What an older server left behind: a player with a best, at the version that has the tables.
static const char* const oldRows[] = {
    "INSERT INTO players (id, name, created_at) VALUES ('old', 'Old Timer', 1)",
    "INSERT INTO bests (board, player_id, score, seq, reached_at) VALUES ('global', 'old', 77, 1, 1)",
};

// ASSERT_TRUE leaves only this helper, not the test that called it, but that is enough to keep the
// next line from dereferencing an empty result.
static void CheckOldRowsKept(Store& store) {
  ASSERT_TRUE(store.FindPlayer("old"));
  EXPECT_EQ(store.FindPlayer("old")->name, "Old Timer");
  EXPECT_EQ(store.Rank("global", "old")->score, 77);
}

TEST(MigrationTest, SqliteFromEveryEarlierVersion) {
  std::string dir = MakeTempDir("shardwick-migrate-");
  // The store is dropped in the same statement: it is opened only so that its migrations leave a
  // finished file behind.
  OpenStore("sqlite:" + dir + "/fresh.db", "");
  std::string fresh = SqliteSchema(dir + "/fresh.db");
  // With a latest version of 3 this runs for 0, 1 and 2; 0 is the empty database, and the latest
  // itself has nothing left to upgrade.
  for (int from = 0; from < sqlite::LatestVersion(); ++from) {
    std::string path = dir + "/from" + std::to_string(from) + ".db";
    {
      // The block closes this connection before OpenStore opens the same file.
      sqlite::SqliteDb db(path);
      sqlite::Migrate(db, from);
      EXPECT_EQ(sqlite::CurrentVersion(db), from);
      // At version 0 there are no tables yet to hold the rows.
      if (from >= 1)
        for (const char* sql : oldRows) db.Exec(sql);
    }
    auto store = OpenStore("sqlite:" + path, "");
    EXPECT_EQ(store->SchemaVersion(), sqlite::LatestVersion());
    EXPECT_EQ(SqliteSchema(path), fresh) << "from version " << from;
    if (from >= 1) CheckOldRowsKept(*store);
  }
  {
    sqlite::SqliteDb db(dir + "/fresh.db");
    // 999 has to stay above LatestVersion(), or the refusal below is no longer what gets tested.
    db.Exec("INSERT INTO schema_version VALUES (999)");
  }
  EXPECT_THROW(OpenStore("sqlite:" + dir + "/fresh.db", ""), std::runtime_error) << "a newer schema must be refused";
  std::filesystem::remove_all(dir);
}

TEST(MigrationTest, PostgresFromEveryEarlierVersion) {
  auto& servers = TestServers::instance();
  if (!servers.postgresUp()) GTEST_SKIP() << "PostgreSQL and Redis not available: " << servers.whyNot();
  std::string freshDb = servers.NewDatabase();
  OpenStore(freshDb, servers.RedisUrl());
  pg::PgConnection freshConnection(freshDb);
  std::string fresh = PgSchema(freshConnection);
  for (int from = 0; from < pg::LatestVersion(); ++from) {
    // Redis is shared by all passes while each database is new, so ranks left by one pass must not
    // answer for the next.
    servers.FlushRedis();
    std::string db = servers.NewDatabase();
    {
      pg::PgConnection c(db);
      pg::Migrate(c, from);
      if (from >= 1) {
        EXPECT_EQ(pg::CurrentVersion(c), from);
        for (const char* sql : oldRows) c.Exec(sql);
      }
    }
    auto store = OpenStore(db, servers.RedisUrl());
    EXPECT_EQ(store->SchemaVersion(), pg::LatestVersion());
    pg::PgConnection c(db);
    EXPECT_EQ(PgSchema(c), fresh) << "from version " << from;
    if (from >= 1) CheckOldRowsKept(*store);
  }
  freshConnection.Exec("INSERT INTO schema_version VALUES (999)");
  EXPECT_THROW(OpenStore(freshDb, servers.RedisUrl()), std::runtime_error) << "a newer schema must be refused";
}

}  // namespace servertest
