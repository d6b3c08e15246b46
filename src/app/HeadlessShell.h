#pragma once
// Runs the game with no display and no sound: a fixed frame step of 1/--fps, scripted taps,
// screenshots drawn on an offscreen software surface, until --seconds of game time.
#include "app/AppOptions.h"

namespace app {

class HeadlessShell {
 public:
  explicit HeadlessShell(const AppOptions& options) : options_(options) {}
  // Exit code: 0, or 1 when the run could not start or an output could not be written.
  int Run();

 private:
  AppOptions options_;
};

}  // namespace app
