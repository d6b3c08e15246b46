/*
 * Puts text on the desktop clipboard, refusing when SDL's video subsystem is not initialised.
 */
#include "backend/sdl/SdlClipboard.h"

#include <SDL.h>

namespace backend {

bool SdlClipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace backend
