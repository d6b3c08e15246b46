/*
 * Builds a surface, a software renderer that draws into it and a canvas over both, in that order,
 * and reads single pixels straight from the surface's memory.
 */
#include "backend/headless/OffscreenCanvas.h"

#include <string>

namespace backend {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height, eng::Log& log) {
  // ARGB8888 is the layout SDL's blitters have their fast blend paths for.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
  if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Also catches a failed surface, since renderer_ then stays null.
  if (renderer_ == nullptr) {
    log.Error(std::string("offscreen: cannot make a software renderer: ") + SDL_GetError());
    return;
  }
  canvas_ = std::make_unique<SdlCanvas>(renderer_, width, height, log, kFormat, surface_);
}

OffscreenCanvas::~OffscreenCanvas() {
  // Members are destroyed only after this body, so without the reset the canvas would outlive its
  // renderer.
  canvas_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

eng::Color OffscreenCanvas::Pixel(int x, int y) const {
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  if (canvas_ != nullptr) canvas_->Settle();
  // Rows are pitch bytes apart, which can be more than width times 4.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  Uint32 packed = 0;
  SDL_memcpy(&packed, row + static_cast<ptrdiff_t>(x) * 4, sizeof packed);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(packed, surface_->format, &r, &g, &b, &a);
  return eng::Color::Rgba8(r, g, b, a);
}

}  // namespace backend
