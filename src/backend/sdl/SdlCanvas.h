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
  // size the scene draws in. targetFormat is the layout of the surface drawn on, where the
  // renderer has no window to ask.
  SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log,
            Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN);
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
  // A texture drawn scaled, frame after frame at one size: the software renderer would scale
  // it into a fresh surface at every copy. Kept scaled once, only its covered parts are copied.
  // A few sizes are kept per texture: one sprite may be drawn at several sizes in a frame.
  struct Scaled {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    int w = 0, h = 0;
    uint64_t firstSeen = 0, lastUsed = 0;  // frames
    std::vector<SDL_Rect> covered;         // runs of tiles with a pixel that is not fully transparent
  };
  static constexpr size_t kScaledSizes = 4;
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // every pixel has alpha 255
    std::vector<SDL_Rect> covered;  // as Scaled::covered, in the texture's own pixels
    std::vector<Scaled> scaled;
  };
  TTF_Font* FontFor(int pixelHeight);
  eng::TextureId Adopt(SDL_Texture* texture, bool opaque = false, std::vector<SDL_Rect> covered = {});
  void Evict();
  // An unrotated, single-coloured quad as the painter sends it, drawn as a rectangle fill or
  // copy (the software renderer has fast paths for those, none for geometry). False when
  // the quad is not one, and the caller draws it as geometry.
  bool DrawRect(Texture* texture, const eng::Vertex* v);
  bool DrawScaled(Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode blend);
  Scaled* FindScaled(Texture& texture, const SDL_Rect& src, const SDL_Rect& dst);
  bool MakeScaled(Texture& texture, Scaled& s);
  bool DrawCovered(SDL_Texture* texture, const std::vector<SDL_Rect>& covered, const SDL_Rect& src,
                   const SDL_Rect& dst);
  bool Unscaled() const;
  bool ReadBackArea(SDL_Rect* area) const;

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
  // Scaled copies pay only on a renderer that draws on the CPU, into a target it can switch.
  bool software_ = false;
  std::vector<uint32_t> readBack_;
  uint64_t frame_ = 0;
};

}  // namespace backend
