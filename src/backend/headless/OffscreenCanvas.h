#pragma once
// An offscreen 32-bit surface with a software renderer and the SdlCanvas over it: draws with no
// video subsystem and no display, for headless runs and rendering tests.
#include <SDL.h>

#include <memory>

#include "backend/sdl/SdlCanvas.h"

namespace backend {

class OffscreenCanvas {
 public:
  OffscreenCanvas(int width, int height, eng::Log& log);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // False when SDL could not make the surface or the renderer (the reason is logged).
  bool Ok() const { return canvas_ != nullptr; }
  SdlCanvas& canvas() { return *canvas_; }
  // Colour of one pixel as drawn so far: reads the surface, no renderer round trip.
  eng::Color Pixel(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;  // released before the renderer it draws with
};

}  // namespace backend
