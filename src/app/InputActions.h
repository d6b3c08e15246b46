#pragma once
// What a key or a pad button means to the game, shared by every shell and by scripted --key
// presses, so a key behaves the same in the window, headless and in tests.
#include <SDL.h>

#include <string_view>

namespace app {

enum class Action {
  None, Start, Sound, Left, Right, Back, BackOrQuit,
  // Pause: pause a run or resume a paused one (P). StartOrPause: the pad's Start, which
  // starts from the menu and pauses or resumes during a run. Suspend: pause only (the window
  // lost focus).
  Pause, StartOrPause, Suspend,
  // The settings screen (S): opens it from the menu at rest; in it, 1 to 3 flip its rows.
  Settings,
  // Digits 1 to 9: the skin of that number on the collection's page shown.
  Choose1, Choose2, Choose3, Choose4, Choose5, Choose6, Choose7, Choose8, Choose9,
};

// 1 to 9 for the Choose actions, 0 for every other.
int ChoiceNumber(Action action);

Action KeyAction(SDL_Keycode key);
Action ButtonAction(Uint8 button);
// SDL's key name ("Escape", "Left", "Return", "P"); SDLK_UNKNOWN when SDL knows no such key.
SDL_Keycode KeyFromName(std::string_view name);

}  // namespace app
