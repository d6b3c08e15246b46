#pragma once
// Runs the game with no display and no sound: displayed frames of 1/--fps (the game steps at
// its fixed rate within them), scripted taps, screenshots drawn on an offscreen software
// surface, until --seconds of game time or the end of a --replay.
#include <functional>

#include "app/AppOptions.h"

namespace app {

class App;

class HeadlessShell {
 public:
  // Runs once the scene has begun: where overlays and the autoplay bot attach their hooks.
  using Setup = std::function<void(App&)>;
  explicit HeadlessShell(const AppOptions& options, Setup setup = nullptr) : options_(options), setup_(std::move(setup)) {}
  // Exit code: 0, or 1 when the run could not start or an output could not be written.
  int Run();

 private:
  AppOptions options_;
  Setup setup_;
};

}  // namespace app
