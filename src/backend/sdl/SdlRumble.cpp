#include "backend/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace backend {

void SdlRumble::Play(Pulse pulse) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || pulse.ms <= 0) return;
  const auto level = static_cast<Uint16>(std::clamp(pulse.strength, 0.0f, 1.0f) * 0xffff);
  // The light motor carries a tap; the heavy one joins for a strong pulse.
  const auto heavy = static_cast<Uint16>(pulse.strength >= 0.75f ? level : level / 4);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Only pads the shell has opened: opening one here would keep it open for ever.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad != nullptr) SDL_GameControllerRumble(pad, heavy, level, static_cast<Uint32>(pulse.ms));
  }
}

}  // namespace backend
