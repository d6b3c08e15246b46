#pragma once
// One game's online service over a temporary data folder, launched and relaunched as a game
// would be, talking real HTTP (libcurl) to a loopback server. Polls are timed so a test can
// show that no answer, however bad, held up a frame.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backend/local/DataFolder.h"
#include "backend/local/LocalGamesService.h"
#include "backend/online/CurlTransport.h"
#include "backend/online/OnlineGamesService.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace test {

class OnlineGame {
 public:
  static backend::OnlineGamesService::Tuning FastTuning() {
    backend::OnlineGamesService::Tuning t;
    t.signInTimeout = 1;
    t.requestTimeout = 1;
    t.backoffBase = 0.05;
    t.maxBackoff = 0.4;
    return t;
  }

  OnlineGame(const std::filesystem::path& folder, std::string server,
             std::shared_ptr<backend::FileSystem> fs = nullptr) {
    dataFolder = std::make_shared<backend::DataFolder>(folder, log, std::move(fs));
    local = std::make_unique<backend::LocalGamesService>(dataFolder, log, [] { return std::string("2026-12-25"); });
    service = std::make_unique<backend::OnlineGamesService>(
        *local, std::make_unique<backend::OnlineStore>(dataFolder, log), std::make_unique<backend::CurlTransport>(), log,
        std::move(server), backend::OnlineGamesService::Clocks{}, FastTuning());
  }
  ~OnlineGame() {
    service.reset();
    local.reset();
  }

  // Signs in as the game does at scene start; the callback's results are counted.
  void SignIn() {
    service->Authenticate([this](bool ok) {
      ++signInEnded;
      signedIn = ok;
    });
  }

  void Poll() {
    const auto before = std::chrono::steady_clock::now();
    service->Poll(0);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    if (took > slowestPoll) slowestPoll = took;
  }

  // Polls as frames would (every 2 ms) until done() holds or `seconds` pass.
  bool PollUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void PollFor(double seconds) { PollUntil([] { return false; }, seconds); }

  const eng::OnlineBoards& Boards() const { return *service->Online(); }
  bool Online() const { return Boards().status == eng::OnlineBoards::Status::Online; }

  MemoryLog log;
  std::shared_ptr<backend::DataFolder> dataFolder;
  std::unique_ptr<backend::LocalGamesService> local;
  std::unique_ptr<backend::OnlineGamesService> service;
  int signInEnded = 0;
  bool signedIn = false;
  double slowestPoll = 0;
};

}  // namespace test
