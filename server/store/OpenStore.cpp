/*
 * Chooses the store by prefix: "sqlite:" and a path opens that file, creating parent directories
 * first and ignoring redis; any other string goes to PostgresStore.
 */
#include "store/Store.h"

#include "store/postgres/PostgresStore.h"
#include "store/sqlite/SqliteStore.h"

#include <filesystem>

namespace server {

std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& redis) {
  if (db.rfind("sqlite:", 0) == 0) {
    std::filesystem::path path = db.substr(7);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    return std::make_unique<SqliteStore>(path.string());
  }
  return std::make_unique<PostgresStore>(db, redis);
}

}  // namespace server
