/*
 * Copies a SQLite database into another file in steps of 256 pages with a 5 ms sleep between them,
 * and throws with both handles closed when the copy cannot be completed.
 */
#include "store/sqlite/SqliteBackup.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

void SqliteBackup(const std::string& source, const std::string& target) {
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  auto fail = [&](const std::string& what, sqlite3* db) {
    // The text belongs to the handle, so it is copied before the closes. Closing a null handle
    // does nothing, which lets every failure share this path.
    std::string message = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(from);
    sqlite3_close(to);
    throw std::runtime_error(message);
  };
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("cannot open " + source, from);
  if (sqlite3_open(target.c_str(), &to) != SQLITE_OK) fail("cannot open " + target, to);
  sqlite3_busy_timeout(from, 5000);
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) fail("backup", to);
  int rc;
  // Small steps let the server's writers in between.
  while ((rc = sqlite3_backup_step(backup, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    sqlite3_sleep(5);
  sqlite3_backup_finish(backup);
  // An error from the steps is left on the target's handle by sqlite3_backup_finish, hence `to`.
  if (rc != SQLITE_DONE) fail("backup", to);
  sqlite3_close(from);
  sqlite3_close(to);
}

}  // namespace server
