#include "app/DesktopShell.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <iostream>
#include <thread>

#include "app/App.h"
#include "app/InputActions.h"
#include "app/LateAudioDevice.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/local/StderrLog.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlCanvas.h"
#include "backend/sdl/SdlRumble.h"
#include "backend/sdl/SdlTextPrimer.h"
#include "backend/sdl/SdlTextures.h"
#include "scene/MainScene.h"

namespace app {

namespace {

// Of a frame's period, the time by which the work between frames (making sounds) stops.
constexpr double kBetweenFrames = 0.5;
// Room for the title bar and borders, which the usable bounds do not subtract.
constexpr int kDecorationAllowance = 48;

std::unique_ptr<eng::AudioDevice> OpenAudio(eng::Log& log) {
  if (auto mixer = backend::SdlAudioDevice::Open(log)) return mixer;
  log.Error("audio: playing without sound");
  return std::make_unique<backend::NullAudioDevice>();
}

}  // namespace

DesktopShell::~DesktopShell() {
  input_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

eng::PixelRect DesktopShell::View() const { return eng::Camera::Fit(options_.width, options_.height, sw::kViewAspect); }

bool DesktopShell::OpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "shardwick: cannot open a window (" << SDL_GetError() << "); use --headless where there is no display\n";
    return false;
  }
  // With no display SDL quietly picks an invisible driver; unless someone asked for one, say so
  // instead of running a window nobody can see.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || *requested == '\0')) {
    std::cerr << "shardwick: no display found; use --headless to run without one\n";
    return false;
  }
  int w = options_.width, h = options_.height;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kDecorationAllowance) {
    const double scale = std::min({1.0, static_cast<double>(usable.h - kDecorationAllowance) / h,
                                   static_cast<double>(usable.w) / w});
    w = std::max(1, static_cast<int>(std::floor(w * scale)));
    h = std::max(1, static_cast<int>(std::floor(h * scale)));
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  window_ = SDL_CreateWindow("Shardwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::cerr << "shardwick: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  return true;
}

bool DesktopShell::CreateRenderer() {
  const Uint64 before = SDL_GetPerformanceCounter();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  rendererMs_ = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - before) /
                static_cast<double>(SDL_GetPerformanceFrequency());
  if (renderer_ == nullptr) {
    std::cerr << "shardwick: cannot create a renderer: " << SDL_GetError() << "\n";
    return false;
  }
  // The scene's portrait view is the logical size; SDL letterboxes it in any window shape (the
  // canvas's clear colours the bars) and maps mouse coordinates back to logical pixels.
  const eng::PixelRect view = View();
  SDL_RenderSetLogicalSize(renderer_, view.w, view.h);
  return true;
}

int DesktopShell::Run() {
  if (!OpenWindow()) return 1;
  // The driver takes tens of milliseconds to make the renderer; the game is built meanwhile on
  // a second thread. Building makes no rendering call (the art is drawn into plain memory), and
  // every rendering call stays on this thread, after the join. The first frame's texts are
  // drawn there too, into surfaces in the layout the canvas will make its textures in; after
  // the join they only need uploading.
  auto late = std::make_unique<LateAudioDevice>();
  LateAudioDevice* audio = late.get();
  backend::StderrLog log;
  const eng::PixelRect view = View();
  std::unique_ptr<App> app;
  std::unique_ptr<backend::SdlTextPrimer> texts;
  std::thread builder([this, &app, &late, &texts, &log, view, format = backend::SdlTextures::FormatFor(window_)] {
    app = std::make_unique<App>(options_, std::move(late), std::make_unique<backend::SdlRumble>());
    app->Start();
    texts = std::make_unique<backend::SdlTextPrimer>(view.w, view.h, format, log);
    app->PrepareTexts(*texts);
  });
  const bool rendering = CreateRenderer();
  builder.join();
  if (!rendering) return 1;
  LogRenderer(log);
  bool ok = false;
  {
    // The sound device and the gamepads are opened once the first frame is on screen: their
    // probing would hold the window blank. The sound device is probed on a thread of its own
    // (a tenth of a second on some machines: the window would stand still for it), and its
    // sounds are made a few a frame. The pads wait until then, so that no two threads start
    // SDL subsystems at once; a pad plugged in already arrives as an added device a frame
    // later, and a machine without joystick support still plays.
    backend::SdlCanvas canvas(renderer_, view.w, view.h, log);
    canvas.AdoptTexts(*texts);
    app->AttachCanvas(canvas);
    if (!app->Ok()) return 1;
    if (setup_) setup_(*app);
    input_ = std::make_unique<ShellInput>();
    std::future<std::unique_ptr<eng::AudioDevice>> sound;
    bool asked = false;
    bool padsOpen = false;
    Loop(*app, [audio, &log, &sound, &asked, &padsOpen](Uint64 deadline) {
      if (!asked) {
        asked = true;
        char line[64];
        std::snprintf(line, sizeof line, "window: first frame shown %llu ms after start-up",
                      static_cast<unsigned long long>(SDL_GetTicks64()));
        log.Info(line);
        sound = std::async(std::launch::async, [&log] { return OpenAudio(log); });
        return;
      }
      if (sound.valid() && sound.wait_for(std::chrono::seconds(0)) == std::future_status::ready) audio->Open(sound.get());
      if (audio->HandOver([deadline] { return SDL_GetPerformanceCounter() < deadline; })) return;
      if (!padsOpen && audio->Attached()) {
        padsOpen = true;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
      }
    });
    ok = app->Finish();
    // The scene's textures belong to the canvas: the game goes first.
    app.reset();
  }
  return ok ? 0 : 1;
}

// Start-up time goes largely to the driver; say what it cost, so a slow start can be told
// from a slow game.
void DesktopShell::LogRenderer(eng::Log& log) const {
  SDL_RendererInfo info{};
  const char* name = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr ? info.name : "?";
  char line[96];
  std::snprintf(line, sizeof line, "window: renderer %s created in %.1f ms", name, rendererMs_);
  log.Info(line);
}

void DesktopShell::Pace(Uint64 frameStart, double period) const {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto deadline = frameStart + static_cast<Uint64>(period * freq);
  for (;;) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const double left = static_cast<double>(deadline - now) / freq;
    // A coarse sleep may overshoot by a millisecond, so it stops short; the last stretch is a
    // fine sleep (nanosleep wakes within a fraction of a millisecond), never a spin.
    const double nap = left > 0.002 ? left - 0.001 : left;
    std::this_thread::sleep_for(std::chrono::duration<double>(nap));
  }
}

void DesktopShell::Loop(App& app, const std::function<void(Uint64)>& afterFrame) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = 0;
  for (;;) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double period = 1.0 / std::max(1, app.scene().targetFrameRate);
    const double dt = previous == 0 ? period : static_cast<double>(start - previous) / freq;
    previous = start;
    SDL_Event e;
    bool running = true;
    while (running && SDL_PollEvent(&e) != 0) running = input_->Handle(app, e);
    if (!running || app.QuitRequested()) return;
    app.Advance(dt, true);
    SDL_RenderPresent(renderer_);
    // What it does between frames ends well inside the frame.
    if (afterFrame) afterFrame(start + static_cast<Uint64>(kBetweenFrames * period * freq));
    if (app.Finished()) return;
    Pace(start, period);
  }
}

}  // namespace app
