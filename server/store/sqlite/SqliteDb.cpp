#include "store/sqlite/SqliteDb.h"

#include "store/Store.h"

#include <stdexcept>

namespace server::sqlite {

static void Check(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // A busy or full database passes; the caller answers 503 instead of failing the request.
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL || primary == SQLITE_IOERR)
    throw StoreUnavailable(message);
  throw std::runtime_error(message);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(sqlite3_db_handle(stmt), sqlite3_bind_int64(stmt, index, value), "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  Check(sqlite3_db_handle(stmt),
        sqlite3_bind_text(stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(sqlite3_db_handle(stmt), sqlite3_bind_null(stmt, index), "bind");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Check(sqlite3_db_handle(stmt), rc, "step");
  return false;
}

std::string Statement::Text(int column) const {
  auto text = sqlite3_column_text(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column)) : std::string();
}

SqliteDb::SqliteDb(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db, 5000);
  // WAL: readers never wait for the writer. NORMAL keeps every commit through a crash of this
  // process (the WAL is in the operating system's hands at commit); only a power loss can
  // take the last commits.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("PRAGMA foreign_keys=ON");
  // Reads straight from the mapped file instead of a read() per page.
  Exec("PRAGMA mmap_size=4294967296");
  Exec("PRAGMA cache_size=-16384");
}

SqliteDb::~SqliteDb() {
  for (auto& [sql, stmt] : cache) sqlite3_finalize(stmt);
  sqlite3_close(db);
}

Statement SqliteDb::Prepare(const char* sql) {
  auto found = cache.find(sql);
  if (found != cache.end()) return Statement(found->second);
  sqlite3_stmt* stmt = nullptr;
  Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), "prepare");
  cache.emplace(sql, stmt);
  return Statement(stmt);
}

void SqliteDb::Exec(const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), "exec"); }

Transaction::~Transaction() {
  if (!done) sqlite3_exec(db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace server::sqlite
