#include "backend/sdl/SdlTextCache.h"

#include <iterator>

#include "backend/sdl/FontLocator.h"

namespace backend {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlTextures& textures, eng::Log& log)
    : renderer_(renderer), textures_(textures), log_(log) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) log_.Error(std::string("canvas: TTF_Init failed: ") + TTF_GetError());
  fontPath_ = FontLocator::Find();
}

SdlTextCache::~SdlTextCache() {
  for (auto& [size, f] : fonts_) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  if (ttf_) TTF_Quit();
}

TTF_Font* SdlTextCache::FontFor(int pixelHeight) {
  if (const auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
  if (!ttf_ || fontPath_.empty()) {
    if (!fontMissingLogged_) log_.Error("canvas: no font found (install fonts-dejavu-core or set SHARDWICK_FONT)");
    fontMissingLogged_ = true;
    return nullptr;
  }
  // Every size is a face of its own; from a file, each glyph it loads is a seek and a read
  // (thousands for the first frame's texts), so the file is read once and the faces share it.
  if (fontFile_.empty()) {
    if (size_t bytes = 0; void* data = SDL_LoadFile(fontPath_.c_str(), &bytes)) {
      fontFile_.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
      SDL_free(data);
    }
  }
  TTF_Font* font = fontFile_.empty()
                       ? nullptr
                       : TTF_OpenFontRW(SDL_RWFromConstMem(fontFile_.data(), static_cast<int>(fontFile_.size())), 1,
                                        pixelHeight);
  if (font == nullptr && !fontMissingLogged_) {
    log_.Error("canvas: cannot open " + fontPath_ + ": " + (fontFile_.empty() ? SDL_GetError() : TTF_GetError()));
    fontMissingLogged_ = true;
  }
  fonts_[pixelHeight] = font;
  return font;
}

void SdlTextCache::Evict() {
  while (texts_.size() > kSize) {
    const auto it = texts_.find(age_.front());
    textures_.Remove(it->second.id);
    texts_.erase(it);
    age_.pop_front();
  }
}

// In the target's layout, as the sprites: a text in another blends several times slower.
eng::TextureId SdlTextCache::Render(TTF_Font* font, std::string_view utf8, eng::TextSize* size) {
  const std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return 0;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Rect> covered;
  std::vector<uint32_t> argbPixels;
  if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, textures_.Format(), 0)) {
    texture = SDL_CreateTextureFromSurface(renderer_, converted);
    SDL_FreeSurface(converted);
  }
  if (textures_.Software()) {
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      if (argb->pitch == argb->w * 4) {
        const auto* pixels = static_cast<const uint32_t*>(argb->pixels);
        SdlTextures::CoveredRuns(pixels, argb->w, argb->h, &covered);
        if (textures_.KeepsPixels()) argbPixels.assign(pixels, pixels + static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
      }
      SDL_FreeSurface(argb);
    }
  }
  *size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  return texture != nullptr ? textures_.Adopt(texture, false, std::move(covered), std::move(argbPixels)) : 0;
}

eng::TextureId SdlTextCache::Get(std::string_view utf8, int pixelHeight, eng::TextSize* size) {
  if (size != nullptr) *size = {};
  if (utf8.empty() || pixelHeight <= 0) return 0;
  key_.assign(utf8);
  key_.push_back('\0');
  key_.append(std::to_string(pixelHeight));
  if (const auto it = texts_.find(key_); it != texts_.end()) {
    age_.splice(age_.end(), age_, it->second.age);
    if (size != nullptr) *size = it->second.size;
    return it->second.id;
  }
  TTF_Font* font = FontFor(pixelHeight);
  if (font == nullptr) return 0;
  Entry entry;
  entry.id = Render(font, utf8, &entry.size);
  if (entry.id == 0) return 0;
  age_.push_back(key_);
  entry.age = std::prev(age_.end());
  if (size != nullptr) *size = entry.size;
  const eng::TextureId id = entry.id;
  texts_.emplace(key_, entry);
  Evict();
  return id;
}

}  // namespace backend
