#pragma once
// How the stores of one file went over a game: what the game says at exit when one failed.
#include <string>

namespace backend {

struct StoreTally {
  int tried = 0;
  int failed = 0;
  bool lastFailed = false;

  void Record(bool ok) {
    ++tried;
    if (!ok) ++failed;
    lastFailed = !ok;
  }
  // One line for the end of the game, empty when every store went through.
  std::string Summary(const std::string& file) const {
    if (failed == 0) return "";
    if (failed == tried) {
      return "all " + std::to_string(tried) + " stores to " + file + " failed; the progress of this play is lost";
    }
    std::string line = std::to_string(failed) + " of " + std::to_string(tried) + " stores to " + file + " failed; ";
    line += lastFailed ? "the progress since the last good store is lost" : "the last store went through";
    return line;
  }
};

}  // namespace backend
