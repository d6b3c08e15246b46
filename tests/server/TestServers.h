#pragma once
// The throwaway PostgreSQL cluster and redis-server of this test program, started once for all
// its tests and stopped at its end. Tests that need them skip, with the reason, when either
// cannot be had on this machine.
#include <string>
#include <sys/types.h>

namespace servertest {

class TestServers {
 public:
  static TestServers& instance();
  void Start();
  void Stop();

  bool postgresUp() const { return pgPort != 0; }
  bool redisUp() const { return redisPid > 0; }
  const std::string& whyNot() const { return reason; }

  // A new, empty database on the cluster.
  std::string NewDatabase();
  std::string RedisUrl() const { return "redis://127.0.0.1:" + std::to_string(redisPort); }
  void FlushRedis();
  void StopPostgres();
  void StartPostgres();
  void StopRedis();
  void StartRedis();

 private:
  bool StartCluster();
  std::string Bin(const std::string& tool) const;
  std::string AsOwner(const std::string& command) const;

  std::string pgBin, pgDir, reason;
  int pgPort = 0;
  int redisPort = 0;
  pid_t redisPid = -1;
  int databases = 0;
};

}  // namespace servertest
