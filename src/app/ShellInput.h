#pragma once
// The desktop shell's own event handling, apart from its window so tests can feed it SDL's
// events: mouse presses on the scene, keys and pad buttons through App::Perform, gamepads
// opened as they are plugged in, the window's close and loss of focus.
#include <SDL.h>

#include <map>

namespace app {

class App;

class ShellInput {
 public:
  ShellInput() = default;
  ~ShellInput();
  ShellInput(const ShellInput&) = delete;
  ShellInput& operator=(const ShellInput&) = delete;

  // False when the event asks to quit.
  bool Handle(App& app, const SDL_Event& e);
  int OpenPads() const { return static_cast<int>(pads_.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace app
