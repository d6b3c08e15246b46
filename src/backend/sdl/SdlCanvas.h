#pragma once
// eng::Canvas over an SDL_Renderer: the desktop window's renderer, or a software renderer on
// an offscreen surface (headless), so both are drawn by the same calls.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlCanvas : public eng::Canvas {
 public:
  static constexpr size_t kTextCacheSize = 256;

  // The renderer is borrowed and must outlive the canvas; width and height are the logical
  // size the scene draws in.
  SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  eng::TextureId CreateTexture(int w, int h, const uint32_t* rgbaPixels) override;
  void Clear(eng::Color c) override;
  void DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) override;
  eng::TextureId TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) override;
  bool SavePng(const std::string& path) override;
  bool ReadPixels(int* width, int* height, std::vector<uint8_t>* rgb) override;

  SDL_Renderer* renderer() const { return renderer_; }
  size_t CachedTexts() const { return texts_.size(); }
  // SHARDWICK_FONT, else DejaVu Sans Bold as fontconfig finds it; empty when neither exists.
  static std::string FindFont();

 private:
  struct CachedText {
    eng::TextureId id = 0;
    eng::TextSize size;
    std::list<std::string>::iterator age;
  };
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // every pixel has alpha 255
  };
  TTF_Font* FontFor(int pixelHeight);
  eng::TextureId Adopt(SDL_Texture* texture, bool opaque = false);
  void Evict();
  // An unrotated, single-coloured quad as the painter sends it, drawn as a rectangle fill or
  // copy (the software renderer has fast paths for those, none for geometry). False when
  // the quad is not one, and the caller draws it as geometry.
  bool DrawRect(const Texture* texture, const eng::Vertex* v);
  bool ReadBackSize(int* w, int* h) const;

  SDL_Renderer* renderer_;
  int width_, height_;
  eng::Log& log_;
  bool ttf_ = false;
  std::string fontPath_;
  bool fontMissingLogged_ = false;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<eng::TextureId, Texture> textures_;
  // The target's own layout (with alpha): textures in another cost several times more to blend.
  Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA8888;
  std::vector<uint32_t> converted_;
  eng::TextureId nextId_ = 1;
  // Least recently used text first.
  std::list<std::string> textAge_;
  std::unordered_map<std::string, CachedText> texts_;
  std::string key_;  // reused so a cache hit does not allocate
  // Evicted mid-frame, a texture may still be named by geometry not yet drawn; it is freed at
  // the next Clear instead.
  std::vector<SDL_Texture*> retired_;
  std::vector<SDL_Vertex> verts_;
};

}  // namespace backend
