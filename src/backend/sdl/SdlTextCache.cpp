/*
 * Answers a request for a text from the kept textures, or has the raster draw it, uploads it and
 * keeps it. texts_ and age_ hold the same keys, and each entry points at its own place in age_, so
 * the two must change together. key_ is shared scratch: MakeKey sets it, and Keep files the new
 * entry under it.
 */
#include "backend/sdl/SdlTextCache.h"

#include <iterator>

namespace backend {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlTextures& textures, eng::Log& log)
    : renderer_(renderer), textures_(textures), log_(log) {}

SdlTextRaster& SdlTextCache::Raster() {
  if (!raster_) raster_ = std::make_unique<SdlTextRaster>(log_);
  return *raster_;
}

void SdlTextCache::MakeKey(std::string_view utf8, int pixelHeight) {
  key_.assign(utf8);
  // The separator keeps text and height apart: without it, "1" at 23 and "12" at 3 would both be
  // "123".
  key_.push_back('\0');
  key_.append(std::to_string(pixelHeight));
}

void SdlTextCache::Evict() {
  // Keep has already put the new text at the back, so the 257th pushes out the one unused for
  // longest, not itself.
  while (texts_.size() > kSize) {
    const auto it = texts_.find(age_.front());
    textures_.Remove(it->second.id);
    texts_.erase(it);
    age_.pop_front();
  }
}

// The surface is in the textures' layout, as the sprites: a text in another blends several
// times slower.
eng::TextureId SdlTextCache::Upload(SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (texture == nullptr) return 0;
  std::vector<SDL_Rect> covered;
  std::vector<uint32_t> argbPixels;
  if (textures_.Software()) {
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      // The runs are read as tightly packed rows. With padding, both lists stay empty.
      if (argb->pitch == argb->w * 4) {
        const auto* pixels = static_cast<const uint32_t*>(argb->pixels);
        SdlTextures::CoveredRuns(pixels, argb->w, argb->h, &covered);
        if (textures_.KeepsPixels()) argbPixels.assign(pixels, pixels + static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
      }
      SDL_FreeSurface(argb);
    }
  }
  return textures_.Adopt(texture, false, std::move(covered), std::move(argbPixels));
}

// Under key_, the most recently used.
void SdlTextCache::Keep(eng::TextureId id, eng::TextSize size) {
  age_.push_back(key_);
  Entry entry;
  entry.id = id;
  entry.size = size;
  entry.age = std::prev(age_.end());
  texts_.emplace(key_, entry);
  Evict();
}

void SdlTextCache::Adopt(std::unique_ptr<SdlTextRaster> raster, std::vector<SdlTextRaster::Drawn> drawn) {
  if (raster) raster_ = std::move(raster);
  for (SdlTextRaster::Drawn& d : drawn) {
    MakeKey(d.text, d.pixelHeight);
    if (d.surface != nullptr && d.surface->format->format == textures_.Format() && texts_.count(key_) == 0) {
      if (const eng::TextureId id = Upload(d.surface)) Keep(id, d.size);
    }
    // Every surface handed over is freed here, whether it was uploaded, a duplicate or in the
    // wrong layout.
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
  }
}

eng::TextureId SdlTextCache::Get(std::string_view utf8, int pixelHeight, eng::TextSize* size) {
  if (size != nullptr) *size = {};
  if (utf8.empty() || pixelHeight <= 0) return 0;
  MakeKey(utf8, pixelHeight);
  if (const auto it = texts_.find(key_); it != texts_.end()) {
    // Splicing moves the node without copying it, so the stored iterator stays valid.
    age_.splice(age_.end(), age_, it->second.age);
    if (size != nullptr) *size = it->second.size;
    return it->second.id;
  }
  eng::TextSize drawnSize;
  SDL_Surface* surface = Raster().Render(utf8, pixelHeight, textures_.Format(), &drawnSize);
  if (surface == nullptr) return 0;
  const eng::TextureId id = Upload(surface);
  SDL_FreeSurface(surface);
  // A failed upload is not kept, so the next request draws the text again.
  if (id == 0) return 0;
  Keep(id, drawnSize);
  if (size != nullptr) *size = drawnSize;
  return id;
}

}  // namespace backend
