#pragma once
// The painter's unrotated single-coloured quads drawn as rectangle fills and copies: SDL's
// software renderer has fast paths for those and none for geometry. On a software target a
// copy is cut to the tiles that hold visible pixels, and a sprite drawn at one size frame
// after frame is kept scaled.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backend/sdl/SdlTextures.h"
#include "platform/Canvas.h"

namespace backend {

class SdlFastPaths {
 public:
  SdlFastPaths(SDL_Renderer* renderer, SdlTextures& textures, int width, int height)
      : renderer_(renderer), textures_(textures), width_(width), height_(height) {}

  void NextFrame() { ++frame_; }
  // False when the quad (corners bottom-left, bottom-right, top-right, top-left) is not one
  // of those, and the caller draws it as geometry. texture is null for a plain fill.
  bool DrawRect(SdlTextures::Texture* texture, const eng::Vertex* v);

 private:
  bool DrawScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode blend);
  SdlTextures::Scaled* FindScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst);
  bool MakeScaled(SdlTextures::Texture& texture, SdlTextures::Scaled& s);
  bool DrawCovered(SDL_Texture* texture, const std::vector<SDL_Rect>& covered, const SDL_Rect& src,
                   const SDL_Rect& dst);
  bool Unscaled() const;

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  int width_, height_;
  uint64_t frame_ = 0;
  std::vector<uint32_t> readBack_;
};

}  // namespace backend
