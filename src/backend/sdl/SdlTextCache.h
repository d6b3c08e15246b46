#pragma once
// Texts drawn by SDL2_ttf, kept as textures by text and size, least recently used out first:
// the screen shows the same few texts frame after frame.
#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/sdl/SdlTextRaster.h"
#include "backend/sdl/SdlTextures.h"
#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlTextCache {
 public:
  static constexpr size_t kSize = 256;

  SdlTextCache(SDL_Renderer* renderer, SdlTextures& textures, eng::Log& log);
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  eng::TextureId Get(std::string_view utf8, int pixelHeight, eng::TextSize* size);
  size_t Count() const { return texts_.size(); }
  // Takes over a raster (its open faces) and the texts it drew ahead, which then only need
  // uploading; a text drawn in another layout than the textures' is dropped and drawn again
  // when asked.
  void Adopt(std::unique_ptr<SdlTextRaster> raster, std::vector<SdlTextRaster::Drawn> drawn);

 private:
  struct Entry {
    eng::TextureId id = 0;
    eng::TextSize size;
    std::list<std::string>::iterator age;
  };
  SdlTextRaster& Raster();
  eng::TextureId Upload(SDL_Surface* surface);
  void Keep(eng::TextureId id, eng::TextSize size);
  void Evict();
  void MakeKey(std::string_view utf8, int pixelHeight);

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  eng::Log& log_;
  std::unique_ptr<SdlTextRaster> raster_;  // made when first needed
  // Least recently used text first.
  std::list<std::string> age_;
  std::unordered_map<std::string, Entry> texts_;
  std::string key_;  // reused so a cache hit does not allocate
};

}  // namespace backend
