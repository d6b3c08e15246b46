#include "app/HeadlessShell.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "app/App.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/headless/OffscreenCanvas.h"
#include "backend/local/StderrLog.h"

namespace app {

int HeadlessShell::Run() {
  // No subsystem: the software renderer and TTF need none, so no display or sound device is
  // touched.
  if (SDL_Init(0) != 0) return 1;
  int code = 0;
  {
    // A replay runs to its end; anything else for 10 s unless told.
    if (!options_.seconds && options_.replayFile.empty()) options_.seconds = 10.0;
    // Declared before the App so the canvas outlives the scene that draws on it.
    backend::StderrLog log;
    backend::OffscreenCanvas target(options_.width, options_.height, log);
    App app(options_, std::make_unique<backend::NullAudioDevice>());
    if (!target.Ok() || !app.Ok()) {
      code = 1;
    } else {
      app.AttachCanvas(target.canvas());
      // Nobody watches these frames: a picture is drawn when a screenshot first shows it.
      app.Start(App::Art::WhenShown);
      if (setup_) setup_(app);
      // --fps sets the displayed frames per game second; the game steps at its own rate
      // inside them, so every --fps plays the same run. --realtime: a scripted run takes as
      // long as a played one, so the server's timing of a ticket holds.
      const double frame = 1.0 / static_cast<double>(options_.fps);
      const auto begun = std::chrono::steady_clock::now();
      while (!app.Finished()) {
        app.Advance(frame, false);
        if (options_.realtime) std::this_thread::sleep_until(begun + std::chrono::duration<double>(app.scene().Time()));
      }
      code = app.Finish() ? 0 : 1;
    }
  }
  SDL_Quit();
  return code;
}

}  // namespace app
