#include "app/WebShell.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/InputActions.h"
#include "app/ShellInput.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/local/StderrLog.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlCanvas.h"
#include "engine/Camera.h"
#include "scene/MainScene.h"
#include "scene/TapTargets.h"

namespace app {

namespace {

constexpr double kTouchMouseGapMs = 800;
constexpr double kPublishEveryMs = 250;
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
        // One write to IndexedDB at a time; a store during one is carried by the next.
        var busy = false;
        var again = false;
        Module.shardwickPersist = function() {
          if (busy) { again = true; return; }
          busy = true;
          FS.syncfs(false, function(err) {
            busy = false;
            if (err) console.error('storage: cannot persist: ' + err);
            else Module.shardwickSyncs++;
            if (again) { again = false; Module.shardwickPersist(); }
          });
        };
        FS.syncfs(true, function(err) {
          if (err) console.error('storage: cannot load, progress lasts this session only: ' + err);
          Module.shardwickStorageReady = 1;
        });
      },
      folder.c_str());
}

bool StorageReady() { return EM_ASM_INT({ return Module.shardwickStorageReady | 0; }) != 0; }

void Persist() { EM_ASM({ Module.shardwickPersist(); }); }

// Window size in CSS pixels: the page's viewport.
void ViewportSize(int* w, int* h) {
  *w = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
  *h = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
}

std::unique_ptr<eng::AudioDevice> OpenAudio(eng::Log& log) {
  // The browser keeps the audio context suspended until the first touch, click or key; SDL
  // resumes it then, so opening now is right and sound starts with that first touch.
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
  // Never returns: the browser calls FrameThunk once per animation frame from now on.
  emscripten_set_main_loop_arg(&WebShell::FrameThunk, shell, 0, 1);
}

// Nothing may leave a frame: past this point the browser would only see a number.
void WebShell::FrameThunk(void* self) {
  auto* shell = static_cast<WebShell*>(self);
  try {
    shell->Frame();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shardwick: the game stopped: %s\n", e.what());
    shell->Halt();
  }
}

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
  int w = 0, h = 0;
  ViewportSize(&w, &h);
  // Resizable: SDL then follows the viewport; high-DPI: the canvas has a backing pixel per
  // device pixel, so the picture is sharp on a phone.
  window_ = SDL_CreateWindow("Shardwick", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    std::fprintf(stderr, "shardwick: cannot open the canvas: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "shardwick: cannot create a renderer: %s\n", SDL_GetError());
    return false;
  }
  // The portrait view is the logical size; SDL letterboxes it into whatever the viewport is.
  const eng::PixelRect view = eng::Camera::Fit(options_.width, options_.height, sw::kViewAspect);
  SDL_RenderSetLogicalSize(renderer_, view.w, view.h);
  log_ = std::make_unique<backend::StderrLog>();
  canvas_ = std::make_unique<backend::SdlCanvas>(renderer_, view.w, view.h, *log_);
  app_ = std::make_unique<App>(options_, OpenAudio(*log_));
  // The stored files persist to IndexedDB at the end of the frame that stored them.
  app_->prefs().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->settings().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->games().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->online().Store().File().SetOnReplaced([this] { storeDirty_ = true; });
  app_->replays().SetOnReplaced([this] { storeDirty_ = true; });
  if (!app_->Ok()) return false;
  app_->AttachCanvas(*canvas_);
  app_->Start();
  if (setup_) setup_(*app_);
  input_ = std::make_unique<ShellInput>();
  // Loading may have set a corrupt file aside: keep the folder as it now is.
  storeDirty_ = true;
  return true;
}

void WebShell::Frame() {
  if (phase_ == Phase::Stopped) return;
  if (phase_ == Phase::Loading) {
    if (!StorageReady()) return;
    if (!Begin()) {
      Stop();
      return;
    }
    phase_ = Phase::Running;
    EM_ASM({ Module.shardwickStarted = performance.now(); });
  }
  const double now = emscripten_get_now();
  const double period = 1.0 / std::max(1, app_->scene().targetFrameRate);
  const double dt = previous_ == 0 ? period : (now - previous_) / 1000.0;
  previous_ = now;
  SDL_Event e;
  bool input = false;
  while (SDL_PollEvent(&e) != 0) input = Handle(e) || input;
  app_->Advance(dt, true);
  SDL_RenderPresent(renderer_);
  if (storeDirty_) {
    storeDirty_ = false;
    Persist();
  }
  // Right after a press too, so the page sees what the press did.
  if (input || now - lastPublish_ >= kPublishEveryMs || app_->scene().Frame() == 1) Publish();
  if (quit_ || app_->Finished()) Stop();
}

void WebShell::Halt() {
  phase_ = Phase::Stopped;
  emscripten_cancel_main_loop();
}

void WebShell::Stop() {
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

// A finger comes as a fraction of the canvas; the scene wants logical pixels, past the letterbox.
eng::Vec2 WebShell::FingerPixel(const SDL_TouchFingerEvent& f) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer_, static_cast<int>(f.x * w), static_cast<int>(f.y * h), &lx, &ly);
  return {lx, ly};
}

// What the page (and its automation) can read: the state snapshot, and where the main buttons
// are in CSS pixels so a test taps where a player would.
void WebShell::Publish() {
  lastPublish_ = emscripten_get_now();
  nlohmann::json state = sw::DescribeState(app_->scene());
  nlohmann::json targets = nlohmann::json::object();
  for (const char* name : kPublishedTargets) {
    eng::Vec2 pixel;
    if (!sw::FindTapTarget(app_->scene(), name, &pixel)) continue;
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(renderer_, pixel.x, pixel.y, &wx, &wy);
    targets[name] = {wx, wy};
  }
  state["targets"] = targets;
  state["watching"] = app_->Watching();
  const std::string text = state.dump();
  EM_ASM({ Module.shardwickPublish(UTF8ToString($0)); }, text.c_str());
}

}  // namespace app
