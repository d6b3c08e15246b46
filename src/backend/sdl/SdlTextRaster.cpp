/*
 * Draws UTF-8 texts in white from one font file, with a face opened for each pixel height the
 * first time it is asked for. Render gets its face from FontFor, which looks in fonts_, reads the
 * file's bytes if none are held yet and opens a face over them. Faces stay open until the
 * destructor closes them, which has to come before TTF_Quit.
 */
#include "backend/sdl/SdlTextRaster.h"

#include "backend/sdl/FontLocator.h"

namespace backend {

SdlTextRaster::SdlTextRaster(eng::Log& log) : log_(log) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) log_.Error(std::string("canvas: TTF_Init failed: ") + TTF_GetError());
  fontPath_ = FontLocator::Find();
}

SdlTextRaster::~SdlTextRaster() {
  for (auto& [size, f] : fonts_) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  if (ttf_) TTF_Quit();
}

TTF_Font* SdlTextRaster::FontFor(int pixelHeight) {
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
  // The 1 hands the SDL_RWops to the face, which closes it with itself. The bytes are not copied,
  // so fontFile_ must not change while a face is open.
  TTF_Font* font = fontFile_.empty()
                       ? nullptr
                       : TTF_OpenFontRW(SDL_RWFromConstMem(fontFile_.data(), static_cast<int>(fontFile_.size())), 1,
                                        pixelHeight);
  if (font == nullptr && !fontMissingLogged_) {
    log_.Error("canvas: cannot open " + fontPath_ + ": " + (fontFile_.empty() ? SDL_GetError() : TTF_GetError()));
    fontMissingLogged_ = true;
  }
  // A failed open is stored as null, so the same height is not tried again.
  fonts_[pixelHeight] = font;
  return font;
}

SDL_Surface* SdlTextRaster::Render(std::string_view utf8, int pixelHeight, Uint32 format, eng::TextSize* size) {
  if (utf8.empty() || pixelHeight <= 0) return nullptr;
  TTF_Font* font = FontFor(pixelHeight);
  if (font == nullptr) return nullptr;
  text_.assign(utf8);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text_.c_str(), SDL_Color{255, 255, 255, 255});
  if (drawn == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, format, 0);
  // Written only on success: after a null return the caller's size is as it was.
  if (converted != nullptr && size != nullptr) *size = {drawn->w, drawn->h};
  SDL_FreeSurface(drawn);
  return converted;
}

}  // namespace backend
