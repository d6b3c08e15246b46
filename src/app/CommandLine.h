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
    // One line for the player that is not an error: where the data goes when there is no home.
    std::string notice;
  };

  // args excludes the program name.
  static Result Parse(const std::vector<std::string>& args);
  static Result Parse(int argc, const char* const* argv);
  // $XDG_DATA_HOME/shardwick, else ~/.local/share/shardwick, else ./shardwick-data, taking
  // only absolute paths from the environment; *notice says where the last choice puts it.
  static std::string DefaultDataDir(std::string* notice = nullptr);
};

}  // namespace app
