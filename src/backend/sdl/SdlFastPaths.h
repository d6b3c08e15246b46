#pragma once
// The painter's unrotated single-coloured quads drawn as rectangle fills and copies: SDL's
// software renderer has fast paths for those and none for geometry. On a software target a
// copy is cut to the tiles that hold visible pixels, and a sprite drawn at one size frame
// after frame is kept scaled. Given the software target's surface, the fills and copies whose
// blending SoftBlend does as SDL would are drawn straight into it.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backend/sdl/SdlTextures.h"
#include "backend/sdl/SoftBlend.h"
#include "platform/Canvas.h"

namespace backend {

class SdlFastPaths {
 public:
  // target: the surface the software renderer draws on, or null.
  SdlFastPaths(SDL_Renderer* renderer, SdlTextures& textures, int width, int height, SDL_Surface* target = nullptr)
      : renderer_(renderer),
        textures_(textures),
        width_(width),
        height_(height),
        target_(SoftBlend::Drawable(target) && textures.KeepsPixels() ? target : nullptr) {}

  void NextFrame() { ++frame_; }
  // Plain fills are drawn as copies of this white texel where it is given (see SdlCanvas).
  void SetPlain(SDL_Texture* white) { plain_ = white; }
  // On a software target the clear waits for the first thing drawn: a backdrop that overwrites
  // the whole target leaves nothing of it, and clearing 2 MB costs as much as many sprites.
  void Clear(SDL_Color c);
  // The clear, if it is still waiting: before anything that draws or reads the target.
  void ClearNow();
  // False when the quad (corners bottom-left, bottom-right, top-right, top-left) is not one
  // of those, and the caller draws it as geometry. texture is null for a plain fill.
  bool DrawRect(SdlTextures::Texture* texture, const eng::Vertex* v);

 private:
  bool DrawScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode blend);
  SdlTextures::Scaled* FindScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst);
  bool MakeScaled(SdlTextures::Texture& texture, SdlTextures::Scaled& s);
  bool DrawCovered(SDL_Texture* texture, const std::vector<SDL_Rect>& covered, const SDL_Rect& src,
                   const SDL_Rect& dst, const std::vector<uint32_t>& argb, int pictureWidth);
  bool Unscaled() const;
  bool Direct() const;
  void ClearUnder(const SDL_Rect& dst, bool overwrites);

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  int width_, height_;
  SDL_Surface* target_;
  bool clearWaiting_ = false;
  SDL_Color clear_{};
  uint64_t frame_ = 0;
  // The copy being drawn goes through SoftBlend with this modulation.
  bool ours_ = false;
  SoftBlend::Rgba mod_;
  std::vector<uint32_t> readBack_;
  SDL_Texture* plain_ = nullptr;
};

}  // namespace backend
