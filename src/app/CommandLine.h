#pragma once
// Turns the program's arguments into AppOptions. Kept apart from main() so the whole table of
// good and bad arguments can be tested without starting anything.
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

class CommandLine {
 public:
  struct Result {
    AppOptions options;
    std::string error;  // one line, empty on success: the caller prints it and exits 2
    bool helpShown = false;
    std::string help;
  };

  // args excludes the program name.
  static Result Parse(const std::vector<std::string>& args);
  static Result Parse(int argc, const char* const* argv);
  // $XDG_DATA_HOME/shardwick, else ~/.local/share/shardwick, else ./shardwick-data.
  static std::string DefaultDataDir();
};

}  // namespace app
