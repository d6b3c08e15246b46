/*
 * Runs a private redis-server and PostgreSQL cluster on free local ports and hands out empty
 * databases on the cluster. Start brings Redis up first and tries the cluster only if that worked,
 * so a running cluster implies that both were started; otherwise the text in reason says what
 * failed. The single stop and start methods keep the ports, so URLs already given out still fit
 * after a restart. Stop ends both servers and removes the cluster's folder.
 */
#include "TestServers.h"

#include "Process.h"

#include <hiredis/hiredis.h>
#include <libpq-fe.h>

#include <csignal>
#include <filesystem>
#include <glob.h>
#include <unistd.h>

namespace servertest {

TestServers& TestServers::instance() {
  static TestServers servers;
  return servers;
}

std::string TestServers::Bin(const std::string& tool) const { return pgBin.empty() ? tool : pgBin + "/" + tool; }

// initdb refuses root: the cluster belongs to an unprivileged user.
std::string TestServers::AsOwner(const std::string& command) const {
  return geteuid() == 0 ? "runuser -u nobody -- " + command : command;
}

// Takes the last match in glob's order when several are installed. An empty result makes Bin use
// the bare tool name, which the shell then looks up in PATH.
static std::string FindPostgresBin() {
  glob_t found{};
  std::string bin;
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
  globfree(&found);
  return bin;
}

bool TestServers::StartCluster() {
  pgBin = FindPostgresBin();
  if (pgBin.empty() && RunToEnd({"sh", "-c", "command -v initdb >/dev/null"}, "/dev/null") != 0) {
    reason = "PostgreSQL is not installed (initdb not found)";
    return false;
  }
  pgDir = MakeTempDir("shardwick-pg-");
  // The folder was made by root, but initdb runs as nobody and must be able to write in it.
  if (geteuid() == 0) RunToEnd({"chown", "nobody", pgDir}, "/dev/null");
  std::string log = pgDir + "/setup.log";
  if (RunToEnd({"sh", "-c", AsOwner(Bin("initdb") + " -D " + pgDir + "/data -A trust -U postgres -E UTF8 --locale=C --no-sync")},
               log) != 0) {
    reason = "initdb failed: " + ReadFile(log).substr(0, 300);
    return false;
  }
  pgPort = FreePort();
  StartPostgres();
  // StartPostgres reports failure by setting pgPort to 0, so the port doubles as the sign that the
  // cluster runs.
  if (pgPort == 0) reason = "the PostgreSQL cluster did not start: " + ReadFile(pgDir + "/server.log").substr(0, 300);
  return pgPort != 0;
}

void TestServers::StartPostgres() {
  // The Unix socket goes into the cluster's own folder. Switching off fsync and full_page_writes
  // gains speed and gives up safety in a machine crash, which data thrown away after the run does
  // not need.
  std::string options = "-p " + std::to_string(pgPort) + " -k " + pgDir +
                        " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=400";
  // With -w, pg_ctl returns only once the server is ready or 60 seconds have passed, so its exit
  // code is enough to judge the start.
  int rc = RunToEnd({"sh", "-c", AsOwner(Bin("pg_ctl") + " -D " + pgDir + "/data -l " + pgDir + "/server.log -w -t 60 -o '" +
                                         options + "' start")},
                    pgDir + "/setup.log");
  if (rc != 0) pgPort = 0;
}

void TestServers::StopPostgres() {
  RunToEnd({"sh", "-c", AsOwner(Bin("pg_ctl") + " -D " + pgDir + "/data -m fast -w stop")}, pgDir + "/setup.log");
}

void TestServers::StartRedis() {
  // Nothing is written to disk, so a Redis that is stopped and started again comes back empty.
  redisPid = Spawn({"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                    "--appendonly", "no", "--protected-mode", "no"},
                   "/tmp/shardwick-redis-" + std::to_string(redisPort) + ".log");
  if (!WaitForPort(redisPort, 10000)) {
    kill(redisPid, SIGKILL);
    WaitExit(redisPid, 2000);
    redisPid = -1;
  }
}

void TestServers::StopRedis() {
  if (redisPid <= 0) return;
  kill(redisPid, SIGTERM);
  WaitExit(redisPid, 10000);
}

void TestServers::Start() {
  if (RunToEnd({"sh", "-c", "command -v redis-server >/dev/null"}, "/dev/null") != 0) {
    reason = "redis-server is not installed";
  } else {
    redisPort = FreePort();
    StartRedis();
    if (redisPid <= 0) reason = "redis-server did not start";
  }
  if (redisUp()) StartCluster();
}

void TestServers::Stop() {
  if (redisPid > 0) StopRedis();
  redisPid = -1;
  if (pgPort != 0) StopPostgres();
  pgPort = 0;
  // Only after the cluster has stopped, because its data and log live in this folder.
  if (!pgDir.empty()) std::filesystem::remove_all(pgDir);
}

std::string TestServers::NewDatabase() {
  std::string base = "postgresql://postgres@127.0.0.1:" + std::to_string(pgPort) + "/";
  std::string name = "t" + std::to_string(++databases);
  // CREATE DATABASE has to be sent over a connection to an existing database, here the "postgres"
  // one that initdb creates. The counter gives the names t1, t2 and so on.
  PGconn* conn = PQconnectdb((base + "postgres").c_str());
  PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
  PQfinish(conn);
  return base + name;
}

void TestServers::FlushRedis() {
  redisContext* c = redisConnect("127.0.0.1", redisPort);
  // All tests share this one Redis, so whatever an earlier test left there must go before the next
  // store opens.
  if (c && !c->err) freeReplyObject(redisCommand(c, "FLUSHALL"));
  if (c) redisFree(c);
}

}  // namespace servertest
