#pragma once
// What the command line asks of a run, already checked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  struct Tap {
    double time = 0;
    std::string target;  // a button's object name, or "left" / "right"
  };
  struct Screenshot {
    double time = 0;
    std::string file;
  };

  bool headless = false;
  std::string dataDir;
  std::optional<uint32_t> seed;
  int width = 540;
  int height = 1080;
  int fps = 120;
  // Game seconds before the run stops; headless runs default to 10, the desktop runs on.
  std::optional<double> seconds;
  std::vector<Tap> taps;
  bool autoplay = false;
  std::vector<Screenshot> screenshots;
  std::string stateOut;
  std::string lang;
  bool dev = false;
};

}  // namespace app
