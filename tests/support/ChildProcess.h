#pragma once
// Programs the tests run as their users run them (the game, the games server), each in a
// process of its own with its output in a log file.
#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

class ChildProcess {
 public:
  // Starts argv[0] (a path) with stdout and stderr appended to `log`; -1 when it cannot start.
  static pid_t Spawn(const std::vector<std::string>& argv, const std::string& log);
  // Its exit code (128 + signal when killed) once it has ended, waiting at most limitMs;
  // -1 while it still runs.
  static int WaitExit(pid_t pid, int limitMs);
  // A TCP port on 127.0.0.1 that nothing listens on now.
  static int FreePort();
};

}  // namespace test
