/*
 * Runs the server and the game as child processes and reads back what they did, over HTTP and from
 * the files they leave behind. RealServer spawns its process and polls it through the same
 * blocking Call that sign-in, achievements and metrics use. RealGame shares no memory with its
 * process: arguments go in at Launch, and JSON files and a log come out. Launch must come before
 * Wait, which reaps the child.
 */
#ifdef SHARDWICK_SERVER_BINARY
#include "online/RealServer.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/online/CurlTransport.h"
#include "platform/TempFolder.h"
#include "support/ChildProcess.h"

namespace test {

namespace {

// Gives null when the file won't open and a discarded value when it doesn't parse, without
// throwing; is_object() is false for both.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

}  // namespace

RealServer::RealServer(std::filesystem::path dir) : dir_(std::move(dir)), port_(ChildProcess::FreePort()) {}

RealServer::~RealServer() { Stop(); }

bool RealServer::Start(std::string* why) {
  pid_ = ChildProcess::Spawn({SHARDWICK_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(port_), "--db",
                            "sqlite:" + (dir_ / "games.db").string(), "--workers", "2"},
                           (dir_ / "server.log").string());
  // Up to 500 tries with 20 ms pauses, so at least ten seconds unless the process exits first,
  // which ends the wait early.
  for (int i = 0; i < 500; ++i) {
    if (Call("GET", "/healthz").status == 200) return true;
    if (ChildProcess::WaitExit(pid_, 0) >= 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  *why = "the server did not start: " + TempFolder::Read(dir_ / "server.log");
  return false;
}

void RealServer::Stop() {
  // Lets the destructor follow an explicit Stop; kill with a pid of -1 would signal every process
  // the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  if (ChildProcess::WaitExit(pid_, 20000) < 0) {
    ::kill(pid_, SIGKILL);
    ChildProcess::WaitExit(pid_, 5000);
  }
  pid_ = -1;
}

std::string RealServer::Log() const { return TempFolder::Read(dir_ / "server.log"); }

backend::HttpResponse RealServer::Call(const std::string& method, const std::string& path, const nlohmann::json& body,
                                       const std::string& token) const {
  backend::CurlTransport transport;
  backend::HttpRequest request;
  request.method = method;
  request.url = Url() + path;
  request.timeoutSeconds = 5;
  if (!body.is_null()) {
    request.body = body.dump();
    request.headers.emplace_back("Content-Type", "application/json");
  }
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  backend::HttpResponse answer;
  bool done = false;
  // The callback writes to locals by reference, so this function must not return before it has
  // run; the loop below drives the transport until then.
  transport.Send(std::move(request), [&](const backend::HttpResponse& r) {
    answer = r;
    done = true;
  });
  while (!done) {
    transport.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return answer;
}

std::string RealServer::TokenOf(const std::filesystem::path& data) const {
  const nlohmann::json record = ReadJson(data / "online.json");
  if (!record.is_object()) return "";
  const auto r = Call("POST", "/v1/auth/device", {{"deviceSecret", record.value("deviceSecret", "")}});
  const nlohmann::json answer = nlohmann::json::parse(r.body, nullptr, false);
  return answer.is_object() ? answer.value("token", "") : "";
}

std::map<std::string, int64_t> RealServer::Achievements(const std::string& token) const {
  std::map<std::string, int64_t> out;
  const nlohmann::json list = nlohmann::json::parse(Call("GET", "/v1/achievements", nullptr, token).body, nullptr, false);
  if (!list.is_object()) return out;
  for (const auto& a : list.value("achievements", nlohmann::json::array())) out[a.value("id", "")] = a.value("steps", 0);
  return out;
}

int64_t RealServer::Metric(const std::string& name, const std::string& labels) const {
  std::istringstream text(Call("GET", "/metrics").body);
  int64_t sum = 0;
  for (std::string line; std::getline(text, line);) {
    // The name is matched as a prefix, which passes over lines starting with '#', and empty labels
    // match every line left. Lines ending in " 2" and " 3" add up to 5.
    if (line.rfind(name, 0) != 0 || line.find(labels) == std::string::npos) continue;
    sum += std::stoll(line.substr(line.rfind(' ') + 1));
  }
  return sum;
}

void RealGame::Launch(double seconds, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {SHARDWICK_GAME_BINARY, "--headless",  "--seed",      "7",
                                   "--data-dir",          Data().string(), "--state-out", (dir_ / "state.json").string(),
                                   "--realtime",          "--seconds",     std::to_string(seconds)};
  if (!server_.empty()) args.insert(args.end(), {"--server", server_});
  args.insert(args.end(), extra.begin(), extra.end());
  std::filesystem::create_directories(dir_);
  // Without this, a launch killed before writing its state would leave State() answering with the
  // previous launch's.
  std::filesystem::remove(dir_ / "state.json");
  // The temporary stream closes with this statement, so the heading is on disk before the child
  // starts.
  std::ofstream(dir_ / "game.log", std::ios::app) << "--- launch " << ++launches_ << "\n";
  pid_ = ChildProcess::Spawn(args, (dir_ / "game.log").string());
}

int RealGame::Wait() {
  const int code = ChildProcess::WaitExit(pid_, 180000);
  // Cleared even when the wait times out, so Pid() is -1 until the next Launch.
  pid_ = -1;
  return code;
}

nlohmann::json RealGame::State() const { return ReadJson(dir_ / "state.json"); }
// The whole stored record, not just its "outbox" array.
nlohmann::json RealGame::Outbox() const { return ReadJson(Data() / "online.json"); }
nlohmann::json RealGame::LocalRecord() const { return ReadJson(Data() / "games.json"); }
std::string RealGame::Log() const { return TempFolder::Read(dir_ / "game.log"); }

}  // namespace test
#endif
