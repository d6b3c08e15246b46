#pragma once
// The canvas's textures by id, in the target's own pixel layout, with what the software fast
// paths need to know of each (opaque, which tiles hold a visible pixel, the scaled copies).
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlTextures {
 public:
  // A texture drawn scaled, frame after frame at one size: the software renderer would scale
  // it into a fresh surface at every copy. Kept scaled once, only its covered parts are copied.
  // A few sizes are kept per texture: one sprite may be drawn at several sizes in a frame.
  struct Scaled {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    int w = 0, h = 0;
    uint64_t firstSeen = 0, lastUsed = 0;  // frames
    std::vector<SDL_Rect> covered;         // runs of tiles with a pixel that is not fully transparent
    std::vector<uint32_t> argb;            // its pixels, where they are kept (see KeepsPixels)
  };
  static constexpr size_t kScaledSizes = 4;
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;            // every pixel has alpha 255
    std::vector<SDL_Rect> covered;  // as Scaled::covered, in the texture's own pixels
    std::vector<Scaled> scaled;
    std::vector<uint32_t> argb;     // as Scaled::argb: ARGB8888, w * h
  };

  // targetFormat is the layout of the surface drawn on, where the renderer has no window to ask.
  // keepPixels keeps a copy of every texture's pixels, for blending them without SDL.
  SdlTextures(SDL_Renderer* renderer, Uint32 targetFormat, eng::Log& log, bool keepPixels = false);
  // The layout textures are made in for a window's renderer, known before the renderer is.
  static Uint32 FormatFor(SDL_Window* window);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // The layout textures are made in: the target's, with alpha (another costs several times
  // more to blend).
  Uint32 Format() const { return format_; }
  // Scaled copies and covered runs pay only on a renderer that draws on the CPU, into a target
  // it can switch.
  bool Software() const { return software_; }
  // Textures keep their pixels in ARGB8888 (Texture::argb, Scaled::argb).
  bool KeepsPixels() const { return keepPixels_; }

  eng::TextureId Create(int w, int h, const uint32_t* rgbaPixels);
  // argb: the texture's pixels in ARGB8888, kept where KeepsPixels.
  eng::TextureId Adopt(SDL_Texture* texture, bool opaque = false, std::vector<SDL_Rect> covered = {},
                       std::vector<uint32_t> argb = {});
  Texture* Find(eng::TextureId id);
  // Evicted mid-frame, a texture may still be named by geometry not yet drawn; it is freed at
  // the next FreeRetired (the next Clear) instead.
  void Remove(eng::TextureId id);
  void Retire(SDL_Texture* texture) { retired_.push_back(texture); }
  void FreeRetired();

  // Runs of small tiles, row by row, that hold a pixel with alpha above 0: blending the rest
  // would leave the target as it was.
  static void CoveredRuns(const uint32_t* argb, int w, int h, std::vector<SDL_Rect>* runs);

 private:
  SDL_Renderer* renderer_;
  eng::Log& log_;
  Uint32 format_ = SDL_PIXELFORMAT_RGBA8888;
  bool software_ = false;
  bool keepPixels_ = false;
  std::unordered_map<eng::TextureId, Texture> textures_;
  eng::TextureId nextId_ = 1;
  std::vector<SDL_Texture*> retired_;
  std::vector<uint32_t> converted_;
  std::vector<uint32_t> argb_;  // reused where the pixels are not kept
};

}  // namespace backend
