#pragma once
// The game's font at every size asked of it, and texts drawn with it into surfaces. It needs
// no renderer, so a window's first texts can be drawn while its driver is still starting up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlTextRaster {
 public:
  // A text drawn ahead, for a cache to take in.
  struct Drawn {
    std::string text;
    int pixelHeight = 0;
    SDL_Surface* surface = nullptr;  // owned by whoever holds the Drawn
    eng::TextSize size;
  };

  explicit SdlTextRaster(eng::Log& log);
  ~SdlTextRaster();
  SdlTextRaster(const SdlTextRaster&) = delete;
  SdlTextRaster& operator=(const SdlTextRaster&) = delete;

  // The text in white on clear, in `format`; null where there is no font or nothing to draw.
  // The caller frees the surface.
  SDL_Surface* Render(std::string_view utf8, int pixelHeight, Uint32 format, eng::TextSize* size);

 private:
  TTF_Font* FontFor(int pixelHeight);

  eng::Log& log_;
  bool ttf_ = false;
  std::string fontPath_;
  bool fontMissingLogged_ = false;
  std::vector<unsigned char> fontFile_;  // the faces read from it: it outlives fonts_
  std::unordered_map<int, TTF_Font*> fonts_;
  std::string text_;  // reused: SDL_ttf wants it terminated
};

}  // namespace backend
