#pragma once
// Blending straight into an ARGB8888 surface, four pixels at a time, with the integer
// arithmetic of SDL's own software blitters for the same cases (a translucent fill; a copy
// with colour or alpha modulation; on x86-64 a plain copy too), so a frame drawn either way is
// the same to the bit. SDL's loops for most of those work one channel of one pixel at a time.
#include <SDL.h>

#include <cstdint>

namespace backend {

class SoftBlend {
 public:
  // An ARGB8888 picture with no padding between rows.
  struct Picture {
    const uint32_t* pixels = nullptr;
    int w = 0, h = 0;
  };
  struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
  };

  // True for a surface these loops can draw on.
  static bool Drawable(const SDL_Surface* target);
  // SDL_RenderFillRect in blend mode: rect cut to the target's clip rectangle.
  static void Fill(SDL_Surface* target, const SDL_Rect& rect, Rgba color);
  // Whether Copy draws as SDL does with this modulation: SDL blends an unmodulated copy with
  // the arithmetic of a blitter it picks by processor, matched here for x86-64's only.
  static bool CopiesAsSdl(Rgba mod);
  // SDL_RenderCopy in blend mode with the texture modulated by mod, unscaled: the part from of
  // source drawn with its top-left at (x, y), cut to the source and to the target's clip
  // rectangle as SDL_BlitSurface cuts it.
  static void Copy(const Picture& source, const SDL_Rect& from, SDL_Surface* target, int x, int y, Rgba mod);
};

}  // namespace backend
