#pragma once
// Each store test runs once on SQLite and once on PostgreSQL with Redis, on an empty store.
#include "Process.h"
#include "TestServers.h"

#include "store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace servertest {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "PostgresRedis";
}

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    auto& servers = TestServers::instance();
    if (GetParam() == Backend::Postgres) {
      if (!servers.postgresUp()) GTEST_SKIP() << "PostgreSQL and Redis not available: " << servers.whyNot();
      servers.FlushRedis();
      db = servers.NewDatabase();
      redis = servers.RedisUrl();
    } else {
      dir = MakeTempDir("shardwick-store-");
      db = "sqlite:" + dir + "/test.db";
    }
    store = server::OpenStore(db, redis);
  }
  void TearDown() override {
    store.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // A second store on the same database: another server instance, or the same after restart.
  std::unique_ptr<server::Store> Reopen() { return server::OpenStore(db, redis); }

  std::string dir, db, redis;
  std::unique_ptr<server::Store> store;
};

}  // namespace servertest
