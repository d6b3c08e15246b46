#pragma once
// Runs the game in a resizable SDL window: real-time frames paced to the scene's target frame
// rate, mouse, keyboard and gamepad input, SDL_mixer sound.
#include <SDL.h>

#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "app/ShellInput.h"
#include "engine/Camera.h"
#include "platform/Log.h"

namespace app {

class App;

class DesktopShell {
 public:
  // Runs once the scene has begun: where overlays and the autoplay bot attach their hooks.
  using Setup = std::function<void(App&)>;
  explicit DesktopShell(const AppOptions& options, Setup setup = nullptr) : options_(options), setup_(std::move(setup)) {}
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;
  // Exit code: 0, or 1 when no window could be opened or an output could not be written.
  int Run();

 private:
  bool OpenWindow();
  bool CreateRenderer();
  // The portrait view of the --size screen: the window's logical size.
  eng::PixelRect View() const;
  // afterFirstFrame runs once the first frame has been presented.
  // afterFrame runs after every present, with the performance counter's time by which it
  // should be done.
  void Loop(App& app, const std::function<void(Uint64)>& afterFrame);
  void Pace(Uint64 frameStart, double period) const;
  void LogRenderer(eng::Log& log) const;

  AppOptions options_;
  Setup setup_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  double rendererMs_ = 0;
  std::unique_ptr<ShellInput> input_;  // its pads close before SDL quits
};

}  // namespace app
