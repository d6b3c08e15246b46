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
    if (!options_.seconds) options_.seconds = 10.0;
    // Declared before the App so the canvas outlives the scene that draws on it.
    backend::StderrLog log;
    backend::OffscreenCanvas target(options_.width, options_.height, log);
    App app(options_, std::make_unique<backend::NullAudioDevice>());
    if (!target.Ok()) {
      code = 1;
    } else {
      app.AttachCanvas(target.canvas());
      app.Start();
      if (setup_) setup_(app);
      const float dt = 1.0f / static_cast<float>(options_.fps);
      // --realtime: a scripted run takes as long as a played one, so server-side timing holds.
      const auto begun = std::chrono::steady_clock::now();
      while (!app.Finished()) {
        app.Frame(dt, false);
        if (options_.realtime) {
          std::this_thread::sleep_until(begun + std::chrono::duration<double>(app.scene().Time()));
        }
      }
      code = app.Finish() ? 0 : 1;
    }
  }
  SDL_Quit();
  return code;
}

}  // namespace app
