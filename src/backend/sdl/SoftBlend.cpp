#include "backend/sdl/SoftBlend.h"

#include <algorithm>
#include <cstring>

namespace backend {

namespace {

// Lanes of two pixels, byte order B, G, R, A each: the in-memory order of ARGB8888 on a
// little-endian machine (the only kind this game builds for: x86-64, arm64, wasm).
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));

// x / 255 rounded down, exact for every x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
inline U16x8 Div255(U16x8 x) { return (x + 1 + (x >> 8)) >> 8; }

inline U16x8 Low(U8x16 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), U16x8); }
inline U16x8 High(U8x16 v) {
  return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), U16x8);
}
inline U8x16 Join(U16x8 lo, U16x8 hi) {
  const U8x8 a = __builtin_convertvector(lo, U8x8), b = __builtin_convertvector(hi, U8x8);
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline U16x8 Splat(uint16_t v) { return U16x8{v, v, v, v, v, v, v, v}; }
inline U16x8 Lanes(uint16_t b, uint16_t g, uint16_t r, uint16_t a) { return U16x8{b, g, r, a, b, g, r, a}; }

uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// One pixel of the fill: SDL premultiplies the fill colour once, then keeps 255 - a of the target.
inline uint32_t FillPixel(uint32_t d, const uint32_t add[4], uint32_t keep) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= (add[c] + Div255(keep * ((d >> (8 * c)) & 0xffu))) << (8 * c);
  return out;
}

void FillRow(uint32_t* d, int n, const uint32_t add[4], uint32_t keep) {
  const U16x8 addLanes = Lanes(static_cast<uint16_t>(add[0]), static_cast<uint16_t>(add[1]),
                               static_cast<uint16_t>(add[2]), static_cast<uint16_t>(add[3]));
  const U16x8 keepLanes = Splat(static_cast<uint16_t>(keep));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    U8x16 v;
    std::memcpy(&v, d + i, sizeof v);
    v = Join(addLanes + Div255(Low(v) * keepLanes), addLanes + Div255(High(v) * keepLanes));
    std::memcpy(d + i, &v, sizeof v);
  }
  for (; i < n; ++i) d[i] = FillPixel(d[i], add, keep);
}

// One pixel of the modulated copy: source channels and alpha scaled by the modulation, the
// colour premultiplied by the scaled alpha, then laid over what is kept of the target.
inline uint32_t CopyPixel(uint32_t s, uint32_t d, const uint32_t mod[4]) {
  const uint32_t a = Div255(((s >> 24) & 0xffu) * mod[3]);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    uint32_t v = Div255(((s >> (8 * c)) & 0xffu) * mod[c]);
    if (c < 3) v = Div255(v * a);
    out |= (v + Div255((255 - a) * ((d >> (8 * c)) & 0xffu))) << (8 * c);
  }
  return out;
}

inline U16x8 CopyLanes(U16x8 s, U16x8 d, U16x8 mod) {
  const U16x8 t = Div255(s * mod);
  const U16x8 a = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
  // The alpha lanes keep the scaled alpha: it is multiplied by 255 there, not by itself.
  const U16x8 colourOnly = U16x8{0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
  const U16x8 alphaOne = U16x8{0, 0, 0, 255, 0, 0, 0, 255};
  const U16x8 premultiplied = Div255(t * ((a & colourOnly) | alphaOne));
  return premultiplied + Div255(d * (Splat(255) - a));
}

void CopyRow(const uint32_t* s, uint32_t* d, int n, const uint32_t mod[4]) {
  const U16x8 modLanes = Lanes(static_cast<uint16_t>(mod[0]), static_cast<uint16_t>(mod[1]),
                               static_cast<uint16_t>(mod[2]), static_cast<uint16_t>(mod[3]));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Clear source pixels leave the target as it was: most of a glyph's box is clear.
    if (((s[i] | s[i + 1] | s[i + 2] | s[i + 3]) >> 24) == 0) continue;
    U8x16 sv, dv;
    std::memcpy(&sv, s + i, sizeof sv);
    std::memcpy(&dv, d + i, sizeof dv);
    dv = Join(CopyLanes(Low(sv), Low(dv), modLanes), CopyLanes(High(sv), High(dv), modLanes));
    std::memcpy(d + i, &dv, sizeof dv);
  }
  for (; i < n; ++i) d[i] = CopyPixel(s[i], d[i], mod);
}

// One pixel of the unmodulated copy, as SDL's MMX per-pixel alpha blitter: clear and opaque
// source pixels are left and copied, the rest blend with a multiply and a shift by 8 per term
// (alpha taken at 255 for the source's own alpha channel).
inline uint32_t PlainPixel(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t sm = c < 3 ? a : 255;
    out |= ((((s >> (8 * c)) & 0xffu) * sm >> 8) + (((d >> (8 * c)) & 0xffu) * (255 - a) >> 8)) << (8 * c);
  }
  return out;
}

inline U16x8 PlainLanes(U16x8 s, U16x8 d) {
  const U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
  const U16x8 colourOnly = U16x8{0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
  const U16x8 alphaFull = U16x8{0, 0, 0, 255, 0, 0, 0, 255};
  return ((s * ((a & colourOnly) | alphaFull)) >> 8) + ((d * (Splat(255) - a)) >> 8);
}

void PlainRow(const uint32_t* s, uint32_t* d, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    U32x4 sv, dv;
    std::memcpy(&sv, s + i, sizeof sv);
    const U32x4 alpha = sv >> 24;
    const U32x4 clear = reinterpret_cast<U32x4>(alpha == 0);
    const U32x4 opaque = reinterpret_cast<U32x4>(alpha == 255);
    if ((clear[0] & clear[1] & clear[2] & clear[3]) != 0) continue;
    if ((opaque[0] & opaque[1] & opaque[2] & opaque[3]) != 0) {
      std::memcpy(d + i, &sv, sizeof sv);
      continue;
    }
    std::memcpy(&dv, d + i, sizeof dv);
    const U8x16 sb = reinterpret_cast<U8x16>(sv), db = reinterpret_cast<U8x16>(dv);
    const U32x4 mixed = reinterpret_cast<U32x4>(Join(PlainLanes(Low(sb), Low(db)), PlainLanes(High(sb), High(db))));
    const U32x4 out = (dv & clear) | (sv & opaque) | (mixed & ~(clear | opaque));
    std::memcpy(d + i, &out, sizeof out);
  }
  for (; i < n; ++i) d[i] = PlainPixel(s[i], d[i]);
}

}  // namespace

bool SoftBlend::CopiesAsSdl(Rgba mod) {
#if defined(__x86_64__)
  (void)mod;
  return true;
#else
  return (mod.r & mod.g & mod.b & mod.a) != 255;
#endif
}

bool SoftBlend::Drawable(const SDL_Surface* target) {
  return target != nullptr && target->pixels != nullptr && target->format != nullptr &&
         target->format->format == SDL_PIXELFORMAT_ARGB8888 && target->pitch % 4 == 0 && !SDL_MUSTLOCK(target);
}

void SoftBlend::Fill(SDL_Surface* target, const SDL_Rect& rect, Rgba color) {
  SDL_Rect r{};
  if (SDL_IntersectRect(&rect, &target->clip_rect, &r) != SDL_TRUE) return;
  const uint32_t a = color.a;
  const uint32_t add[4] = {Div255(color.b * a), Div255(color.g * a), Div255(color.r * a), a};
  for (int y = r.y; y < r.y + r.h; ++y) FillRow(Row(target, y) + r.x, r.w, add, 255 - a);
}

void SoftBlend::Copy(const Picture& source, const SDL_Rect& from, SDL_Surface* target, int x, int y, Rgba mod) {
  // Cut to the source first, moving the target point with it, then to the clip rectangle.
  int sx = from.x, sy = from.y, w = from.w, h = from.h;
  if (sx < 0) {
    w += sx;
    x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    y -= sy;
    sy = 0;
  }
  w = std::min(w, source.w - sx);
  h = std::min(h, source.h - sy);
  const SDL_Rect wanted{x, y, w, h};
  SDL_Rect r{};
  if (w <= 0 || h <= 0 || SDL_IntersectRect(&wanted, &target->clip_rect, &r) != SDL_TRUE) return;
  sx += r.x - x;
  sy += r.y - y;
  const uint32_t m[4] = {mod.b, mod.g, mod.r, mod.a};
  const bool plain = (mod.r & mod.g & mod.b & mod.a) == 255;
  for (int row = 0; row < r.h; ++row) {
    const uint32_t* s = source.pixels + static_cast<size_t>(sy + row) * static_cast<size_t>(source.w) + sx;
    uint32_t* d = Row(target, r.y + row) + r.x;
    if (plain) {
      PlainRow(s, d, r.w);
    } else {
      CopyRow(s, d, r.w, m);
    }
  }
}

}  // namespace backend
