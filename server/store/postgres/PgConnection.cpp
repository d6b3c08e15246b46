#include "store/postgres/PgConnection.h"

#include "store/Store.h"

namespace server::pg {

int Result::Affected() const {
  const char* n = PQcmdTuples(result.get());
  return n && *n ? std::atoi(n) : 0;
}

PgConnection::PgConnection(const std::string& conninfo) {
  // A short connect timeout: a database that is down answers 503 soon rather than late.
  const char* keys[] = {"dbname", "connect_timeout", "options", nullptr};
  const char* values[] = {conninfo.c_str(), "2", "-c statement_timeout=5000", nullptr};
  conn = PQconnectdbParams(keys, values, 1);
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    conn = nullptr;
    throw StoreUnavailable("postgresql: " + message);
  }
  // NOTICE lines would break the one-JSON-object-a-line log.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  if (conn) PQfinish(conn);
}

Result PgConnection::Check(PGresult* raw, const char* what) {
  Result result(raw);
  auto status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  std::string message = std::string(what) + ": " + PQerrorMessage(conn);
  if (!raw || PQstatus(conn) != CONNECTION_OK) throw StoreUnavailable("postgresql " + message);
  const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
  std::string code = state ? state : "";
  // Class 08 (connection), 57 (shut down, admin), 53 (resources): the database is away.
  if (code.rfind("08", 0) == 0 || code.rfind("57", 0) == 0 || code.rfind("53", 0) == 0 || code == "40001" ||
      code == "40P01")
    throw StoreUnavailable("postgresql " + message);
  throw StatementFailed(message, code);
}

Result PgConnection::Run(const char* name, const char* sql, const std::vector<std::string>& params) {
  if (!prepared.contains(name)) {
    Check(PQprepare(conn, name, sql, int(params.size()), nullptr), "prepare");
    prepared.insert(name);
  }
  std::vector<const char*> values;
  for (auto& p : params) values.push_back(p.c_str());
  return Check(PQexecPrepared(conn, name, int(values.size()), values.data(), nullptr, nullptr, 0), name);
}

void PgConnection::Exec(const char* sql) { Check(PQexec(conn, sql), "exec"); }

PgTransaction::~PgTransaction() {
  if (!done) {
    try {
      c.Exec("ROLLBACK");
    } catch (...) {
      // The connection is gone; its lease is dropped by the caller's failure path.
    }
  }
}

}  // namespace server::pg
