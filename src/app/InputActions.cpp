/*
 * Translates SDL keys and pad buttons into Actions through fixed mappings that keep no state, so
 * the result depends on the input alone. What an Action then does is decided by whoever receives
 * it.
 */
#include "app/InputActions.h"

#include <string>

namespace app {

Action KeyAction(SDL_Keycode key) {
  // SDL's digit codes run in sequence, as the Choose actions must: SDLK_3 is 2 past SDLK_1, giving
  // Choose3. Zero falls through to None.
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<Action>(static_cast<int>(Action::Choose1) + (key - SDLK_1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    return static_cast<Action>(static_cast<int>(Action::Choose1) + (key - SDLK_KP_1));
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return Action::Start;
    case SDLK_m:
      return Action::Sound;
    case SDLK_LEFT:
    case SDLK_a:
      return Action::Left;
    case SDLK_RIGHT:
    case SDLK_d:
      return Action::Right;
    case SDLK_ESCAPE:
      return Action::BackOrQuit;
    case SDLK_p:
      return Action::Pause;
    case SDLK_s:
      return Action::Settings;
    default:
      return Action::None;
  }
}

Action ButtonAction(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Action::Left;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Action::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Action::Start;
    case SDL_CONTROLLER_BUTTON_START:
      return Action::StartOrPause;
    // Never quits, unlike Esc, so a stray press on the pad is safe.
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Action::Back;
    default:
      return Action::None;
  }
}

int ChoiceNumber(Action action) {
  // Relies on Choose1 to Choose9 ending the enum: Choose4 gives 4, while Settings, just before
  // Choose1, gives 0, and earlier actions go negative and are turned into 0.
  const int n = static_cast<int>(action) - static_cast<int>(Action::Choose1) + 1;
  return n >= 1 && n <= 9 ? n : 0;
}

SDL_Keycode KeyFromName(std::string_view name) {
  // SDL_GetKeyFromName needs no initialised subsystem: it reads a static table.
  return name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(std::string(name).c_str());
}

}  // namespace app
