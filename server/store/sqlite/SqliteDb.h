#pragma once
// A thin, prepared-only layer over one sqlite3 connection: every statement is prepared once
// per connection and bound by position, so no outside text ever becomes SQL.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server::sqlite {

class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt(stmt) {}
  ~Statement() { sqlite3_reset(stmt); sqlite3_clear_bindings(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& BindNull(int index);
  // True while there is a row.
  bool Step();
  void Run() { while (Step()) {} }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
  std::string Text(int column) const;

 private:
  sqlite3_stmt* stmt;
};

class SqliteDb {
 public:
  explicit SqliteDb(const std::string& path);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // `sql` must be a string literal: its address keys the cache.
  Statement Prepare(const char* sql);
  void Exec(const char* sql);  // schema and transaction control only, never with outside text
  int Changes() const { return sqlite3_changes(db); }
  sqlite3* Handle() const { return db; }

 private:
  sqlite3* db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> cache;
};

// BEGIN IMMEDIATE .. COMMIT (or a plain BEGIN for a group of reads that should take the
// file's locks once), rolled back when left by an exception.
class Transaction {
 public:
  explicit Transaction(SqliteDb& db, bool write = true) : db(db) { db.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
  ~Transaction();
  void Commit() { db.Exec("COMMIT"); done = true; }

 private:
  SqliteDb& db;
  bool done = false;
};

}  // namespace server::sqlite
