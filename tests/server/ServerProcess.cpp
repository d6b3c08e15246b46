/*
 * Runs a server as a child process and waits until it answers. Start keeps the program, arguments
 * and log, picks a port only if none is set, and polls the health check for up to about 20
 * seconds. StopWith ends the child and clears `pid`.
 */
#include "ServerProcess.h"

#include "TestClient.h"

#include <thread>
#include <unistd.h>

namespace servertest {

std::string ServerProcess::TestHost() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating zero, so the length comes from `n`.
  return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& logFile) {
  binary = program;
  args = arguments;
  log = logFile;
  if (port == 0) port = FreePort();
  std::vector<std::string> argv = {binary};
  if (binary == TestHost()) argv.push_back("--serve-for-test");
  argv.insert(argv.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
  argv.insert(argv.end(), args.begin(), args.end());
  pid = Spawn(argv, log);
  TestClient client(port);
  for (int waited = 0; waited < 20000; waited += 50) {
    if (client.Get("/healthz").status == 200) return true;
    // A child that has already exited will never answer, so this gives up at once.
    if (WaitExit(pid, 0) >= 0) {
      pid = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int ServerProcess::StopWith(int signal, int limitMs) {
  if (pid <= 0) return -1;
  kill(pid, signal);
  int code = WaitExit(pid, limitMs);
  // Still running after the limit: it is killed and reaped, and the caller gets -1.
  if (code < 0) {
    kill(pid, SIGKILL);
    WaitExit(pid, 5000);
  }
  pid = -1;
  return code;
}

}  // namespace servertest
