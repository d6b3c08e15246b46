#pragma once
// Plays replays in worker processes. The game's simulation keeps per-class statics, so one
// process plays one replay at a time: a pool of processes plays as many at once as it has
// workers. A worker that dies or hangs on a hostile replay is killed and replaced, so a replay
// can never take the server down with it.
#include "services/ScoreVerifier.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace server {

class VerifierPool : public ScoreVerifier {
 public:
  struct Setup {
    std::vector<std::string> command;  // a program that runs RunWorker on its stdin and stdout
    int size = 1;
    std::chrono::milliseconds deadline{10000};  // for one playback, far above the longest run's
  };

  explicit VerifierPool(Setup setup);
  ~VerifierPool() override;
  VerifierPool(const VerifierPool&) = delete;
  VerifierPool& operator=(const VerifierPool&) = delete;

  VerifyOutcome Verify(std::string_view replayText) override;

  // A worker's loop: one replay text a line in, one JSON line out, until its input closes.
  static int RunWorker(ScoreVerifier& verifier, int in, int out);
  // The replay text longest accepted; far above what a request body may carry.
  static constexpr std::size_t maxText = 1 << 20;

 private:
  struct Worker {
    pid_t pid = -1;
    int socket = -1;
    std::string pending;  // bytes read past the last answer's end
  };
  enum class Exchange { Answered, Died, TimedOut };

  Worker* Take();
  void Give(Worker* worker);
  bool Start(Worker& worker);
  void Stop(Worker& worker, bool kill);
  Exchange ReadLine(Worker& worker, std::string& line, std::chrono::steady_clock::time_point deadline);
  bool SendAll(Worker& worker, const std::string& data, std::chrono::steady_clock::time_point deadline);

  Setup setup;
  std::vector<Worker> workers;
  std::vector<Worker*> idle;
  std::mutex mutex;
  std::condition_variable freed;
};

}  // namespace server
