#pragma once
// One libpq connection with its prepared statements. Parameters always travel apart from the
// SQL text; a lost connection raises StoreUnavailable and must not be reused.
#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace server::pg {

class Result {
 public:
  explicit Result(PGresult* result) : result(result, PQclear) {}
  int Rows() const { return PQntuples(result.get()); }
  int Affected() const;
  bool IsNull(int row, int column) const { return PQgetisnull(result.get(), row, column) != 0; }
  std::string Text(int row, int column) const { return PQgetvalue(result.get(), row, column); }
  std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result;
};

// A failed statement that left the connection usable (a constraint, bad data).
struct StatementFailed : std::runtime_error {
  StatementFailed(const std::string& message, std::string state) : std::runtime_error(message), state(std::move(state)) {}
  std::string state;  // SQLSTATE, e.g. 23505 for a unique violation
};

class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // `name` identifies `sql` on this connection: one name, one text.
  Result Run(const char* name, const char* sql, const std::vector<std::string>& params = {});
  void Exec(const char* sql);  // transaction control and schema only, never with outside text

 private:
  Result Check(PGresult* result, const char* what);
  PGconn* conn = nullptr;
  std::unordered_set<std::string> prepared;
};

class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& c) : c(c) { c.Exec("BEGIN"); }
  ~PgTransaction();
  void Commit() { c.Exec("COMMIT"); done = true; }

 private:
  PgConnection& c;
  bool done = false;
};

}  // namespace server::pg
