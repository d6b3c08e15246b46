#include "app/WebShell.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/BackingStore.h"
#include "app/InputActions.h"
#include "app/LateAudioDevice.h"
#include "app/ShellInput.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/local/StderrLog.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlCanvas.h"
#include "backend/web/WebGlContext.h"
#include "backend/web/WebHaptics.h"
#include "engine/Camera.h"
#include "core/GameCore.h"
#include "scene/MainScene.h"
#include "scene/TapTargets.h"
#include "ui/PauseController.h"

// Runs step(arg) in a task of its own as soon as the page is free: a zero-delay timer waits at
// least 4 ms once timers nest, a message on a channel of the page's own does not.
EM_JS(void, shardwick_post_task, (intptr_t step, void* arg), {
  if (typeof MessageChannel !== 'function') {
    setTimeout(function() { getWasmTableEntry(step)(arg); }, 0);
    return;
  }
  var channel = Module.shardwickTasks;
  if (!channel) {
    channel = Module.shardwickTasks = new MessageChannel();
    channel.port1.onmessage = function(e) { getWasmTableEntry(e.data[0])(e.data[1]); };
  }
  channel.port2.postMessage([step, arg]);
});

namespace app {

namespace {

constexpr double kTouchMouseGapMs = 800;
constexpr double kPublishEveryMs = 250;
// Of a frame's time while the scene is built and its pictures drawn before the first frame:
// a slow phone's steps stay under the 50 ms that makes a long task.
constexpr double kDrawingBudgetMs = 6;
constexpr const char* kFont = "/assets/font.ttf";
// Buttons whose place on the page the automation may ask for.
constexpr const char* kPublishedTargets[] = {sw::tap::kStartButton, sw::tap::kLeftThrowButton, sw::tap::kRightThrowButton,
                                              sw::tap::kSoundButton};

// Mounts the data folder on IndexedDB and reads it back; the scene waits for that. A browser
// without IndexedDB (some private modes) still plays, with progress kept for the session only.
void MountStorage(const std::string& folder) {
  EM_ASM(
      {
        var dir = UTF8ToString($0);
        Module.shardwickStorageReady = 0;
        Module.shardwickSyncs = 0;
        Module.shardwickDataDir = dir;
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        // One write to IndexedDB at a time; a store during one is carried by the next. A tab
        // that does not own the stored progress never writes it: its copy may be stale.
        var busy = false;
        var again = false;
        Module.shardwickPersist = function() {
          if (Module.shardwickOwner === false) return;
          if (busy) { again = true; return; }
          busy = true;
          FS.syncfs(false, function(err) {
            busy = false;
            if (err) console.error('storage: cannot persist: ' + err);
            else Module.shardwickSyncs++;
            if (again) { again = false; Module.shardwickPersist(); }
          });
        };
        // The page first settles which tab owns the stored progress.
        var load = function() {
          FS.syncfs(true, function(err) {
            if (err) console.error('storage: cannot load, progress lasts this session only: ' + err);
            Module.shardwickStorageReady = 1;
          });
        };
        if (Module.shardwickOwnership) Module.shardwickOwnership.then(load); else load();
      },
      folder.c_str());
}

bool StorageReady() { return EM_ASM_INT({ return Module.shardwickStorageReady | 0; }) != 0; }

void Persist() { EM_ASM({ Module.shardwickPersist(); }); }

// A run is being played: not the menu, not paused. The screen stays awake only then.
bool RunUnderWay() {
  const sw::GameCore* core = sw::GameCore::instance;
  const sw::PauseController* pause = sw::PauseController::instance;
  return core != nullptr && core->isStartGame && (pause == nullptr || !pause->IsPaused());
}

void KeepAwake(bool on) {
  EM_ASM({ if (Module.shardwickDevice) Module.shardwickDevice.setAwake(!!$0); }, on ? 1 : 0);
}

// The page's device features (web/device.js) share the picture file where the browser can.
bool ShareThroughBrowser(const eng::ShareSheet::Shared& s) {
  return EM_ASM_INT(
             {
               var d = Module.shardwickDevice;
               return d && d.share(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)) ? 1 : 0;
             },
             s.imagePath.c_str(), s.subject.c_str(), s.text.c_str()) != 0;
}

bool BrowserShareFailed() {
  return EM_ASM_INT({
           var d = Module.shardwickDevice;
           return d && d.takeShareFailure() ? 1 : 0;
         }) != 0;
}

constexpr const char* kCanvas = "#canvas";

// Browsers let an audio context play only from a gesture (iOS only one made or resumed inside
// the gesture's own handler), and making one is among the slowest calls of the start-up: the
// page makes it at the first gesture, and SDL takes that one.
bool SoundAllowed() {
  return EM_ASM_INT({ return Module.SDL2 && Module.SDL2.audioContext ? 1 : 0; }) != 0;
}

std::unique_ptr<eng::AudioDevice> OpenAudio(eng::Log& log) {
  if (auto mixer = backend::SdlAudioDevice::Open(log)) return mixer;
  log.Error("audio: playing without sound");
  return std::make_unique<backend::NullAudioDevice>();
}

}  // namespace

WebShell::WebShell(const AppOptions& options, Setup setup) : options_(options), setup_(std::move(setup)) {}

WebShell::~WebShell() {
  input_.reset();
  app_.reset();
  canvas_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WebShell::Run(const AppOptions& options, Setup setup) {
  auto* shell = new WebShell(options, std::move(setup));
  MountStorage(shell->options_.dataDir);
  emscripten_async_call(&WebShell::StepThunk, shell, 0);
  // Never returns: the browser calls FrameThunk once per animation frame from now on.
  emscripten_set_main_loop_arg(&WebShell::FrameThunk, shell, 0, 1);
}

// Nothing may leave a task of the page: past this point the browser would only see a number.
void WebShell::Guarded(void (WebShell::*work)()) {
  try {
    (this->*work)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shardwick: the game stopped: %s\n", e.what());
    Halt();
  }
}

void WebShell::FrameThunk(void* self) { static_cast<WebShell*>(self)->Guarded(&WebShell::Frame); }

bool WebShell::Begin() {
  if (std::getenv("SHARDWICK_FONT") == nullptr) ::setenv("SHARDWICK_FONT", kFont, 1);
  // Fingers are handled one by one below; SDL's mouse copies of them would be a second press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "shardwick: cannot open the canvas: %s\n", SDL_GetError());
    return false;
  }
  // Gamepads are a bonus, as on the desktop.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The page's stylesheet sizes the canvas to the viewport; the window is only its backing
  // store, sized here and followed every frame. Neither resizable nor high-DPI: SDL would size
  // the canvas from the window it was created with, never from the page, and at the full pixel
  // ratio.
  const eng::PixelRect view = eng::Camera::Fit(options_.width, options_.height, sw::kViewAspect);
  view_ = {static_cast<float>(view.w), static_cast<float>(view.h)};
  backing_ = std::make_unique<BackingStore>(view.w, view.h);
  ReadPage();
  const BackingStore::Size size = backing_->Current();
  window_ = SDL_CreateWindow("Shardwick", 0, 0, size.w, size.h, 0);
  if (window_ == nullptr) {
    std::fprintf(stderr, "shardwick: cannot open the canvas: %s\n", SDL_GetError());
    return false;
  }
  // A fullscreen page is still the same window to the game; SDL would take the page's own
  // fullscreen for its window's and start sizing the canvas itself.
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 0, nullptr);
  return true;
}

bool WebShell::MakeRenderer() {
  const eng::PixelRect view = eng::Camera::Fit(options_.width, options_.height, sw::kViewAspect);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Vsync keeps the frames on the browser's animation frames: without it SDL moves the main
  // loop onto zero-delay timers, and the page draws as many frames as the CPU allows, most of
  // them never shown, with no pause for anything else the page has to do.
  backend::WebGlContext::TrustShaders(true);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  backend::WebGlContext::TrustShaders(false);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "shardwick: cannot create a renderer: %s\n", SDL_GetError());
    return false;
  }
  // The portrait view is the logical size; SDL letterboxes it into whatever the canvas is.
  SDL_RenderSetLogicalSize(renderer_, view.w, view.h);
  log_ = std::make_unique<backend::StderrLog>();
  canvas_ = std::make_unique<backend::SdlCanvas>(renderer_, view.w, view.h, *log_);
  return true;
}

void WebShell::MakeGame() {
  // The sound is opened at the first gesture (see SoundAllowed).
  auto late = std::make_unique<LateAudioDevice>();
  audio_ = late.get();
  if (EM_ASM_INT({ return Module.shardwickOwner === false ? 1 : 0; }) != 0) options_.folderHeldBy = "another tab";
  app_ = std::make_unique<App>(options_, std::move(late), std::make_unique<backend::WebHaptics>(), App::InSteps{});
}

bool WebShell::OpenGame() {
  app_->Open();
  // The stored files persist to IndexedDB at the end of the frame that stored them.
  app_->prefs().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->settings().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->games().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->online().Store().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->replays().SetOnReplaced([this] { storeDirty_ = true; });
  return app_->Ok();
}

// The scene a few of its parts per step, as its pictures are drawn.
bool WebShell::BuildGame(double began) {
  if (!attached_) {
    attached_ = true;
    app_->share().SetSystemSheet(ShareThroughBrowser);
    app_->AttachCanvas(*canvas_);
  }
  return app_->BuildSome([began] { return emscripten_get_now() - began < kDrawingBudgetMs; });
}

void WebShell::StartGame() {
  app_->Start(App::Art::ByShell);
  if (setup_) setup_(*app_);
  input_ = std::make_unique<ShellInput>();
  // Loading may have set a corrupt file aside: keep the folder as it now is.
  storeDirty_ = true;
}

// What each start-up step took, for the page's automation and the start benchmark: a step that
// overruns a frame is a long task to the browser.
void WebShell::NoteStep(Phase step, double began) {
  static constexpr const char* kNames[] = {"loading", "context", "building", "opening", "renderer", "scene", "starting", "drawing", "linking", "running", "stopped"};
  EM_ASM({ (Module.shardwickSteps = Module.shardwickSteps || []).push([UTF8ToString($0), $1, performance.now() - $1]); },
         kNames[static_cast<int>(step)], began);
}

void WebShell::StartUpStep(double now) {
  switch (phase_) {
    case Phase::Loading:
      if (!StorageReady()) return;
      Next(Begin(), Phase::Context);
      return;
    case Phase::Context:
      backend::WebGlContext::Request();
      phase_ = Phase::Building;
      return;
    case Phase::Building:
      MakeGame();
      phase_ = Phase::Opening;
      return;
    case Phase::Opening:
      Next(OpenGame(), Phase::Renderer);
      return;
    case Phase::Renderer:
      // Nothing is stored yet: a page that cannot draw stops without writing.
      if (!MakeRenderer()) {
        Halt();
        return;
      }
      phase_ = Phase::Scene;
      return;
    case Phase::Scene:
      if (!BuildGame(now)) phase_ = Phase::Starting;
      return;
    case Phase::Starting:
      if (app_->BeginSome([now] { return emscripten_get_now() - now < kDrawingBudgetMs; })) return;
      StartGame();
      phase_ = Phase::Drawing;
      return;
    case Phase::Drawing:
      if (!app_->DrawArt([now] { return emscripten_get_now() - now < kDrawingBudgetMs; })) {
        backend::WebGlContext::CheckShaders();
        phase_ = Phase::Linking;
      }
      return;
    case Phase::Linking:
      canvas_->LinkPrograms();
      phase_ = Phase::Running;
      EM_ASM({ Module.shardwickStarted = performance.now(); });
      return;
    default:
      return;
  }
}

void WebShell::StepThunk(void* self) { static_cast<WebShell*>(self)->Guarded(&WebShell::Step); }

// One step of the start-up a task: the page stays free between them as it would between
// frames, without waiting a frame for each. The wait for the stored files polls on a timer.
void WebShell::Step() {
  if (phase_ == Phase::Running || phase_ == Phase::Stopped) return;
  const double now = emscripten_get_now();
  const Phase step = phase_;
  StartUpStep(now);
  if (step != Phase::Loading || phase_ != Phase::Loading) NoteStep(step, now);
  if (phase_ == Phase::Running || phase_ == Phase::Stopped) return;
  if (phase_ == Phase::Loading) {
    emscripten_async_call(&WebShell::StepThunk, this, 0);
  } else {
    shardwick_post_task(reinterpret_cast<intptr_t>(&WebShell::StepThunk), this);
  }
}

void WebShell::Frame() {
  if (phase_ != Phase::Running) return;
  const double now = emscripten_get_now();
  // The first touch, click or key made the page's audio context (web/device.js): opened before
  // that touch is handled, so its own sound is heard.
  if (!soundOpened_ && SoundAllowed()) {
    soundOpened_ = true;
    audio_->Attach(OpenAudio(*log_));
  }
  const double period = 1.0 / std::max(1, app_->scene().targetFrameRate);
  const double dt = previous_ == 0 ? period : (now - previous_) / 1000.0;
  FollowPage(previous_ == 0 ? 0 : now - previous_);
  previous_ = now;
  SDL_Event e;
  bool input = false;
  while (SDL_PollEvent(&e) != 0) input = Handle(e) || input;
  app_->Advance(dt, true);
  SDL_RenderPresent(renderer_);
  FollowDevice();
  if (storeDirty_) {
    storeDirty_ = false;
    Persist();
  }
  // Right after a press too, so the page sees what the press did.
  if (input || now - lastPublish_ >= kPublishEveryMs || app_->scene().Frame() == 1) PublishSoon(now);
  if (app_->scene().Frame() <= 3) NoteStep(Phase::Running, now);
  if (quit_ || app_->Finished()) Stop();
}

void WebShell::Next(bool ok, Phase next) {
  if (ok) {
    phase_ = next;
  } else {
    Stop();
  }
}

void WebShell::FollowDevice() {
  const bool awake = RunUnderWay();
  if (awake != awake_) KeepAwake(awake_ = awake);
  // The sheet took the share and then could not show it: the game's own card instead.
  if (BrowserShareFailed()) app_->share().OpenLastNotice();
}

void WebShell::Halt() {
  phase_ = Phase::Stopped;
  emscripten_cancel_main_loop();
}

void WebShell::Stop() {
  KeepAwake(false);
  if (app_) {
    app_->Finish();
    Publish();
    if (storeDirty_) Persist();
  }
  phase_ = Phase::Stopped;
  emscripten_cancel_main_loop();
}

// Fingers and keys here; the mouse (unless it only echoes a touch), pads, focus and the page
// closing go through the desktop's own handling.
bool WebShell::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger);
      return true;
    case SDL_FINGERMOTION:
      HandleFinger(e.tfinger);
      return false;
    case SDL_KEYDOWN:
      if (e.key.repeat != 0) return false;
      PressKey(e.key.keysym.sym);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (EchoesTouch(e.button.which)) return false;
      Pass(e);
      return true;
    case SDL_MOUSEMOTION:
      if (!EchoesTouch(e.motion.which)) Pass(e);
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      Pass(e);
      return true;
    default:
      Pass(e);
      return false;
  }
}

void WebShell::Pass(const SDL_Event& e) {
  if (!input_->Handle(*app_, e)) quit_ = true;
}

// Browsers follow a touch with mouse events of their own; a real mouse never comes this soon.
bool WebShell::EchoesTouch(Uint32 mouseId) const {
  return mouseId == SDL_TOUCH_MOUSEID || emscripten_get_now() - lastTouch_ < kTouchMouseGapMs;
}

// A page is not closed by a key: Esc only goes back, as the pad's back button does.
void WebShell::PressKey(SDL_Keycode key) {
  Action action = KeyAction(key);
  if (action == Action::BackOrQuit) action = Action::Back;
  app_->Perform(action);
}

// Finger ids are the browser's touch identifiers; pointer 0 is the mouse.
void WebShell::HandleFinger(const SDL_TouchFingerEvent& f) {
  lastTouch_ = emscripten_get_now();
  if (app_->InputBlocked()) {
    if (f.type == SDL_FINGERDOWN) app_->BlockedPress();
    return;
  }
  app_->SetTouchInput(true);
  if (f.type == SDL_FINGERDOWN) app_->NotePress();
  const int pointer = 1 + static_cast<int>(f.fingerId & 0xffff);
  const eng::Vec2 pixel = FingerPixel(f);
  eng::Scene& scene = app_->scene();
  if (f.type == SDL_FINGERDOWN) scene.PointerDown(pixel, pointer);
  if (f.type == SDL_FINGERMOTION) scene.PointerMove(pixel, pointer);
  if (f.type == SDL_FINGERUP) scene.PointerUp(pixel, pointer);
}

// SDL has already taken the finger into the letterboxed picture (its renderer does so for
// every finger once a logical size is set): x and y are fractions of the view, not of the
// canvas. Taking them through the letterbox again put a finger up to 44 px above where it
// touched at the top of a phone's picture, off every button there. A finger on a bar comes
// clamped to the picture's edge; it stays off the picture, as a mouse there does.
eng::Vec2 WebShell::FingerPixel(const SDL_TouchFingerEvent& f) const {
  if (f.x <= 0 || f.x >= 1 || f.y <= 0 || f.y >= 1) return {-1, -1};
  return {f.x * static_cast<float>(view_.x), f.y * static_cast<float>(view_.y)};
}

// The page's size and pixel ratio as the browser has them now.
void WebShell::ReadPage() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double dpr = emscripten_get_device_pixel_ratio();
  if (w == pageW_ && h == pageH_ && dpr == pageDpr_) return;
  pageW_ = w;
  pageH_ = h;
  pageDpr_ = dpr;
  backing_->SetPage(w, h, dpr);
}

// Every frame, so a rotation, a resize, a zoom or fullscreen is followed whatever event the
// browser told it with; and the backing store steps down while frames are slow.
void WebShell::FollowPage(double intervalMs) {
  ReadPage();
  backing_->NoteFrame(intervalMs);
  const BackingStore::Size size = backing_->Current();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != size.w || h != size.h) SDL_SetWindowSize(window_, size.w, size.h);
}

// The snapshot takes a few ms to make and to read: a task of its own after the frame's, so
// the frame is not a long task for it. It describes the same state, nothing runs between.
void WebShell::PublishSoon(double now) {
  lastPublish_ = now;
  if (publishPosted_) return;
  publishPosted_ = true;
  shardwick_post_task(reinterpret_cast<intptr_t>(&WebShell::PublishThunk), this);
}

void WebShell::PublishThunk(void* self) {
  auto* shell = static_cast<WebShell*>(self);
  shell->publishPosted_ = false;
  // A stopped page has published its last state already.
  if (shell->phase_ != Phase::Running) return;
  shell->Guarded(&WebShell::Publish);
}

// What the page (and its automation) can read: the state snapshot, and where the main buttons
// are in CSS pixels so a test taps where a player would.
void WebShell::Publish() {
  lastPublish_ = emscripten_get_now();
  nlohmann::json state = app_->DescribeState();
  // View pixels to CSS pixels: the letterboxed picture's place on the page.
  const double scale = std::min(pageW_ / view_.x, pageH_ / view_.y);
  const double left = (pageW_ - view_.x * scale) / 2, top = (pageH_ - view_.y * scale) / 2;
  nlohmann::json targets = nlohmann::json::object();
  for (const char* name : kPublishedTargets) {
    eng::Vec2 pixel;
    if (!sw::FindTapTarget(app_->scene(), name, &pixel)) continue;
    targets[name] = {std::lround(left + pixel.x * scale), std::lround(top + pixel.y * scale)};
  }
  const BackingStore::Size size = backing_->Current();
  state["page"] = {{"cssW", pageW_},     {"cssH", pageH_}, {"dpr", pageDpr_}, {"canvasW", size.w},
                   {"canvasH", size.h},  {"viewX", left},  {"viewY", top},    {"viewScale", scale},
                   {"backingViewScale", backing_->ViewScale()}};
  state["targets"] = targets;
  const std::string text = state.dump();
  EM_ASM({ Module.shardwickPublish(UTF8ToString($0)); }, text.c_str());
}

}  // namespace app
