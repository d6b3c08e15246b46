#pragma once
// Texts drawn by SDL2_ttf, kept as textures by text and size, least recently used out first:
// the screen shows the same few texts frame after frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/sdl/SdlTextures.h"
#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlTextCache {
 public:
  static constexpr size_t kSize = 256;

  SdlTextCache(SDL_Renderer* renderer, SdlTextures& textures, eng::Log& log);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  eng::TextureId Get(std::string_view utf8, int pixelHeight, eng::TextSize* size);
  size_t Count() const { return texts_.size(); }

 private:
  struct Entry {
    eng::TextureId id = 0;
    eng::TextSize size;
    std::list<std::string>::iterator age;
  };
  TTF_Font* FontFor(int pixelHeight);
  eng::TextureId Render(TTF_Font* font, std::string_view utf8, eng::TextSize* size);
  void Evict();

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  eng::Log& log_;
  bool ttf_ = false;
  std::string fontPath_;
  bool fontMissingLogged_ = false;
  std::vector<unsigned char> fontFile_;  // the faces read from it: it outlives fonts_
  std::unordered_map<int, TTF_Font*> fonts_;
  // Least recently used text first.
  std::list<std::string> age_;
  std::unordered_map<std::string, Entry> texts_;
  std::string key_;  // reused so a cache hit does not allocate
};

}  // namespace backend
