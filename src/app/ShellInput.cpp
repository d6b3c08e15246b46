/*
 * Turns SDL events into calls on the App and its scene. The result tells the caller whether to go
 * on: closing the window gives false, and for keys and pad buttons the App's own answer is passed
 * through. Opened pads are held in pads_ until they are unplugged or this object goes.
 */
#include "app/ShellInput.h"

#include "app/App.h"
#include "app/InputActions.h"

namespace app {

ShellInput::~ShellInput() {
  // SDL's controller subsystem must still be up here, so this object goes before SDL is shut down.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool ShellInput::Handle(App& app, const SDL_Event& e) {
  eng::Scene& scene = app.scene();
  switch (e.type) {
    case SDL_QUIT:
      app.Quit();
      return false;
    case SDL_WINDOWEVENT:
      // A run left unseen would go on losing lives: it pauses instead.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.Perform(Action::Suspend);
      return true;
    // A replay plays its own presses; the player's pointer takes none.
    case SDL_MOUSEBUTTONDOWN:
      if (app.InputBlocked()) {
        if (e.button.button == SDL_BUTTON_LEFT) app.BlockedPress();
        return true;
      }
      if (e.button.button == SDL_BUTTON_LEFT) {
        app.NotePress();
        scene.PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (app.InputBlocked()) return true;
      if (e.button.button == SDL_BUTTON_LEFT) scene.PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return true;
    case SDL_MOUSEMOTION:
      if (!app.InputBlocked()) scene.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return true;
    case SDL_KEYDOWN:
      // Repeats of a held key are dropped without reaching the App, so holding a key acts once.
      return e.key.repeat != 0 || app.PressKey(e.key.keysym.sym);
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but on removal it is an instance id, so the map is keyed
      // by instance id. A pad added as index 0 may be removed as instance 3.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad that could not be opened has no entry, and its removal is ignored.
      if (const auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      return app.Perform(ButtonAction(e.cbutton.button));
    default:
      return true;
  }
}

}  // namespace app
