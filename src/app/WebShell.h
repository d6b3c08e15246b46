#pragma once
// Runs the game in a browser page. The browser owns the main loop (one frame per animation
// frame: no busy wait, no ASYNCIFY); the canvas fills the viewport, follows every resize and
// rotation, has as many backing pixels as the frame budget allows (see BackingStore), and shows
// the portrait picture letterboxed in it; touch (each finger its own press), mouse and
// keyboard; the data folder lives in IndexedDB, loaded before the scene starts and persisted
// after every store.
#include <SDL.h>

#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "platform/Math.h"

namespace backend {
class SdlCanvas;
class StderrLog;
}  // namespace backend

namespace app {

class App;
class LateAudioDevice;
class BackingStore;
class ShellInput;

class WebShell {
 public:
  using Setup = std::function<void(App&)>;
  // Hands a shell to the browser's loop and returns; the page owns it for as long as it is open.
  static void Run(const AppOptions& options, Setup setup);
  ~WebShell();
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

 private:
  WebShell(const AppOptions& options, Setup setup);
  // Runs one of the page's tasks; an exception stops the game with its message.
  void Guarded(void (WebShell::*work)());
  static void FrameThunk(void* self);
  static void StepThunk(void* self);
  void Frame();
  void Step();
  // The steps of the start-up, a frame each: false when the game cannot start.
  bool Begin();
  bool MakeRenderer();
  void MakeGame();
  bool OpenGame();
  // True while parts of the scene remain to be built.
  bool BuildGame(double began);
  void StartGame();
  // True for a press or a release.
  bool Handle(const SDL_Event& e);
  void Pass(const SDL_Event& e);
  bool EchoesTouch(Uint32 mouseId) const;
  void PressKey(SDL_Keycode key);
  void HandleFinger(const SDL_TouchFingerEvent& f);
  eng::Vec2 FingerPixel(const SDL_TouchFingerEvent& f) const;
  void ReadPage();
  void FollowPage(double intervalMs);
  // The wake lock follows the run; a failed share through the browser falls back to the card.
  void FollowDevice();
  void Publish();
  void PublishSoon(double now);
  static void PublishThunk(void* self);
  void Stop();
  // Stops the loop at once, writing nothing: after a failure.
  void Halt();

  // Each step of the start-up is a task of its own, and the scene's pictures are drawn a few
  // per task: the page answers a touch or a scroll all along, never stalled for long.
  enum class Phase { Loading, Context, Building, Opening, Renderer, Scene, Starting, Drawing, Linking, Running, Stopped };
  void Next(bool ok, Phase next);
  void StartUpStep(double now);
  static void NoteStep(Phase step, double began);
  AppOptions options_;
  Setup setup_;
  Phase phase_ = Phase::Loading;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<backend::StderrLog> log_;
  std::unique_ptr<backend::SdlCanvas> canvas_;
  std::unique_ptr<App> app_;
  LateAudioDevice* audio_ = nullptr;  // the App's
  bool soundOpened_ = false;
  bool attached_ = false;  // the canvas and the share sheet are the App's
  std::unique_ptr<ShellInput> input_;
  std::unique_ptr<BackingStore> backing_;
  eng::Vec2 view_;  // the logical view the picture is drawn at, in pixels
  double pageW_ = 0, pageH_ = 0, pageDpr_ = 0;  // CSS pixels
  double previous_ = 0;      // ms, the browser's clock
  double lastTouch_ = -1e9;  // ms: the browser's mouse events that follow a touch are dropped
  double lastPublish_ = -1e9;
  bool publishPosted_ = false;
  bool storeDirty_ = false;
  bool quit_ = false;  // the page is going away
  bool awake_ = false;  // the page holds the screen awake
};

}  // namespace app
