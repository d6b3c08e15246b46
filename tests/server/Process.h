#pragma once
// Child processes for the tests: real servers started and stopped for real.
#include <string>
#include <sys/types.h>
#include <vector>

namespace servertest {

// Starts argv[0] with stdout and stderr to `log` (appended); returns the child's pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log);
// Runs to the end; the exit code (128 + signal when killed).
int RunToEnd(const std::vector<std::string>& argv, const std::string& log);
// Waits for the child (with a limit in ms); the exit code, or -1 when it is still running.
int WaitExit(pid_t pid, int limitMs);
std::string ReadFile(const std::string& path);
std::string MakeTempDir(const std::string& prefix);
int FreePort();
// Waits until `host:port` accepts a connection.
bool WaitForPort(int port, int limitMs);

}  // namespace servertest
