#pragma once
// The games server itself and the game itself, as the players run them: shardwick-server on a
// free port with SQLite in a temporary folder, and headless games in processes of their own,
// each on its own data folder, in real time so that their tickets' timing holds.
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/types.h>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/online/HttpTransport.h"

namespace test {

class RealServer {
 public:
  explicit RealServer(std::filesystem::path dir);
  ~RealServer();
  RealServer(const RealServer&) = delete;
  RealServer& operator=(const RealServer&) = delete;

  // On the same port and database each time; false (and the log's tail in *why) if it did not
  // answer its health check.
  bool Start(std::string* why);
  // SIGTERM: it finishes what is in flight and exits.
  void Stop();
  std::string Log() const;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  backend::HttpResponse Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                             const std::string& token = "") const;
  // Signs in as the player of a game's data folder, with the device secret it keeps.
  std::string TokenOf(const std::filesystem::path& data) const;
  // The player's progress on the server: id -> steps.
  std::map<std::string, int64_t> Achievements(const std::string& token) const;
  // A counter of /metrics (the sum of its lines whose labels hold `labels`), 0 when absent.
  int64_t Metric(const std::string& name, const std::string& labels) const;

 private:
  std::filesystem::path dir_;
  int port_;
  pid_t pid_ = -1;
};

// One player's game: its data folder, launched as scripts launch it.
class RealGame {
 public:
  RealGame(std::filesystem::path dir, std::string server) : dir_(std::move(dir)), server_(std::move(server)) {}
  // Starts the game headless for `seconds` of real time, with `extra` arguments.
  void Launch(double seconds, const std::vector<std::string>& extra = {});
  // Waits for it to end; its exit code (128 + signal when killed).
  int Wait();
  void Kill() { ::kill(pid_, SIGKILL); }
  pid_t Pid() const { return pid_; }
  // The --state-out of the last launch that wrote one.
  nlohmann::json State() const;
  // online.json and games.json, as the game last stored them (null while unreadable).
  nlohmann::json Outbox() const;
  nlohmann::json LocalRecord() const;
  std::filesystem::path Data() const { return dir_ / "data"; }
  std::string Log() const;

 private:
  std::filesystem::path dir_;
  std::string server_;
  pid_t pid_ = -1;
  int launches_ = 0;
};

}  // namespace test
