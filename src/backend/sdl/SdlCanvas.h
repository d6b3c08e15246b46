#pragma once
// eng::Canvas over an SDL_Renderer: the desktop window's renderer, or a software renderer on
// an offscreen surface (headless), so both are drawn by the same calls.
#include <SDL.h>

#include <string>
#include <vector>

#include "backend/sdl/SdlFastPaths.h"
#include "backend/sdl/SdlTextCache.h"
#include "backend/sdl/SdlTextPrimer.h"
#include "backend/sdl/SdlTextures.h"
#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlCanvas : public eng::Canvas {
 public:
  static constexpr size_t kTextCacheSize = SdlTextCache::kSize;

  // The renderer is borrowed and must outlive the canvas; width and height are the logical
  // size the scene draws in. targetFormat is the layout of the surface drawn on, where the
  // renderer has no window to ask. target is the surface a software renderer draws on, where
  // the caller has it: some blends are then done straight into its pixels.
  SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log,
            Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN, SDL_Surface* target = nullptr);
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  eng::TextureId CreateTexture(int w, int h, const uint32_t* rgbaPixels) override {
    return textures_.Create(w, h, rgbaPixels);
  }
  void Clear(eng::Color c) override;
  void DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) override;
  eng::TextureId TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) override {
    return texts_.Get(utf8, pixelHeight, size);
  }
  bool SavePng(const std::string& path) override;
  bool ReadPixels(int* width, int* height, std::vector<uint8_t>* rgb) override;

  SDL_Renderer* renderer() const { return renderer_; }
  // An accelerated renderer links a GL program the first time a frame draws with it, and
  // waits for the GPU to say it linked: done here instead, with the program the frames use
  // (the textured one; the plain colour's where there is no white texel), before a first
  // frame that has to be quick. Leaves the target cleared to black.
  void LinkPrograms();
  // Brings the target up to date for reading its pixels some other way than ReadPixels.
  void Settle() { fastPaths_.ClearNow(); }
  size_t CachedTexts() const { return texts_.Count(); }
  // The layout textures are made in (the one SdlTextPrimer is given).
  Uint32 TextureFormat() const { return textures_.Format(); }
  // The texts drawn ahead on the primer (which is left empty), and its open faces.
  void AdoptTexts(SdlTextPrimer& primer) { texts_.Adopt(primer.TakeRaster(), primer.TakeTexts()); }

 private:
  bool ReadBackArea(SDL_Rect* area) const;

  SDL_Renderer* renderer_;
  int width_, height_;
  eng::Log& log_;
  // Declared before the users that hold a reference to it, so it goes last.
  SdlTextures textures_;
  SdlTextCache texts_;
  SdlFastPaths fastPaths_;
  std::vector<SDL_Vertex> verts_;
  SdlTextures::Texture* white_ = nullptr;  // plain colour's texture, where there is one
};

}  // namespace backend
