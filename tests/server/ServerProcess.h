#pragma once
// A server as its own process: the shipped binary, or this test program as a server with the
// test verifier (--serve-for-test), so that it can be signalled and killed for real.
#include "Process.h"

#include <csignal>
#include <string>
#include <vector>

namespace servertest {

class ServerProcess {
 public:
  static std::string ShippedBinary() { return SHARDWICK_SERVER_BINARY; }
  static std::string TestHost();

  // Starts on a free port (the same one again on a restart) and waits until it answers.
  bool Start(const std::string& binary, const std::vector<std::string>& args, const std::string& log);
  bool Restart() { return Start(binary, args, log); }
  void Signal(int signal) { if (pid > 0) kill(pid, signal); }
  // The exit code, or -1 when it did not exit in time (it is then killed).
  int StopWith(int signal, int limitMs = 20000);
  ~ServerProcess() { if (pid > 0) StopWith(SIGKILL); }

  int port = 0;
  pid_t pid = -1;
  std::string binary, log;
  std::vector<std::string> args;
};

}  // namespace servertest
