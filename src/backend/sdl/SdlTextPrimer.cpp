/*
 * Records each distinct text and height once as a surface, answering with its size but no texture.
 * The surfaces belong to drawn_ until TakeTexts moves them out; once TakeRaster has been called,
 * requests get a zero size.
 */
#include "backend/sdl/SdlTextPrimer.h"

#include <algorithm>

namespace backend {

SdlTextPrimer::SdlTextPrimer(int width, int height, Uint32 format, eng::Log& log)
    : width_(width), height_(height), format_(format), raster_(std::make_unique<SdlTextRaster>(log)) {}

SdlTextPrimer::~SdlTextPrimer() {
  // Frees only what was never taken over.
  for (SdlTextRaster::Drawn& d : drawn_) SDL_FreeSurface(d.surface);
}

eng::TextureId SdlTextPrimer::TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) {
  if (size != nullptr) *size = {};
  if (!raster_ || utf8.empty() || pixelHeight <= 0) return 0;
  const auto same = [&](const SdlTextRaster::Drawn& d) { return d.pixelHeight == pixelHeight && d.text == utf8; };
  if (const auto it = std::find_if(drawn_.begin(), drawn_.end(), same); it != drawn_.end()) {
    if (size != nullptr) *size = it->size;
    return 0;
  }
  SdlTextRaster::Drawn d;
  d.surface = raster_->Render(utf8, pixelHeight, format_, &d.size);
  // Nothing is recorded on failure, so a repeated request tries again.
  if (d.surface == nullptr) return 0;
  d.text.assign(utf8);
  d.pixelHeight = pixelHeight;
  if (size != nullptr) *size = d.size;
  drawn_.push_back(std::move(d));
  return 0;
}

}  // namespace backend
