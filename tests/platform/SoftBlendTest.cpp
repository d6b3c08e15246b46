/*
 * Holds the hand-written blending to SDL's own results, bit for bit. Each case fills two surfaces
 * with the same noise, lets SDL draw on one and SoftBlend on the other, and counts the pixels that
 * differ. Copies are compared with SDL_BlitSurface and fills with SDL's software renderer, over
 * the same table of colours and alphas. Seeds are fixed and advance with each comparison, so a
 * failure repeats on the next run while the backgrounds vary.
 */
#include "backend/sdl/SoftBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using backend::SoftBlend;

// Every channel value meets every alpha somewhere: random bytes with the extremes mixed in.
std::vector<uint32_t> Noise(int count, uint32_t seed) {
  std::mt19937 bits(seed);
  std::vector<uint32_t> out(static_cast<size_t>(count));
  for (uint32_t& p : out) {
    p = bits();
    // About one pixel in eight becomes fully clear and one in eight opaque. A clear pixel keeps
    // its random colour, which shows up if a blend lets it through.
    const uint32_t pick = bits() % 8;
    if (pick == 0) p &= 0x00ffffffu;  // clear
    if (pick == 1) p |= 0xff000000u;  // opaque
  }
  return out;
}

// Two surfaces with identical contents, both freed at the end of the scope, so no comparison
// starts from the pixels of the one before.
struct Surfaces {
  SDL_Surface* ours = nullptr;
  SDL_Surface* sdls = nullptr;
  Surfaces(int w, int h, uint32_t seed) {
    ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdls = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<uint32_t> noise = Noise(w * h, seed);
    for (int y = 0; y < h; ++y) {
      // Copied row by row because a surface's pitch may be larger than its width in bytes.
      std::memcpy(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, noise.data() + y * w, static_cast<size_t>(w) * 4);
      std::memcpy(static_cast<uint8_t*>(sdls->pixels) + y * sdls->pitch, noise.data() + y * w, static_cast<size_t>(w) * 4);
    }
  }
  ~Surfaces() {
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
  // Pixels that differ, with the first one reported.
  int Differences() const {
    int count = 0;
    for (int y = 0; y < ours->h; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch);
      const auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sdls->pixels) + y * sdls->pitch);
      for (int x = 0; x < ours->w; ++x) {
        // The counter moves only on a differing pixel, and only the first is printed, so a broken
        // blend does not flood the output.
        if (a[x] != b[x] && count++ == 0) ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << a[x] << " vs SDL " << b[x];
      }
    }
    return count;
  }
};

const SoftBlend::Rgba kMods[] = {
    {0, 0, 0, 217},      // a dark text rim
    {255, 255, 255, 77}, // faded
    {200, 40, 120, 255}, // tinted
    {13, 250, 1, 1},     {255, 254, 255, 254}, {0, 0, 0, 0},
    {255, 255, 255, 255},  // unmodulated: SDL's per-pixel alpha blitter, matched where CopiesAsSdl
};

TEST(SoftBlend, CopyMatchesSdlsBlendedCopyBitForBit) {
  // 37 is nine groups of four and one pixel over.
  constexpr int kW = 37, kH = 23;  // odd sizes: the four-pixel loop and its tail both run
  const std::vector<uint32_t> texture = Noise(kW * kH, 11);
  // SDL uses these pixels in place without copying them, so texture has to outlive source.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(texture.data()), kW, kH, 32, kW * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(source, nullptr);
  // Whole, cut by the source's edge, by the target's edges and by its clip rectangle.
  const struct {
    SDL_Rect from;
    int x, y;
    bool clipped;
  } cases[] = {{{0, 0, kW, kH}, 5, 6, false}, {{3, 2, 30, 19}, -7, -4, false}, {{0, 0, kW, kH}, 40, 50, false},
               {{10, 5, 40, 40}, 1, 1, false}, {{0, 0, kW, kH}, 2, 3, true}};
  uint32_t seed = 1;
  // The second case puts 30 by 19 pixels at (-7, -4), of which 23 by 15 land on the target; the
  // third shows 24 by 10 of its 37 by 23.
  for (const auto& c : cases) {
    for (const SoftBlend::Rgba& m : kMods) {
      // Modulations for which SoftBlend does not claim SDL's exact result are left out.
      if (!SoftBlend::CopiesAsSdl(m)) continue;
      Surfaces s(64, 60, seed++);
      if (c.clipped) {
        const SDL_Rect clip{9, 4, 20, 13};
        SDL_SetClipRect(s.ours, &clip);
        SDL_SetClipRect(s.sdls, &clip);
      }
      // The modulation is state kept on the shared source, so it is set again for each comparison.
      SDL_SetSurfaceColorMod(source, m.r, m.g, m.b);
      SDL_SetSurfaceAlphaMod(source, m.a);
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
      // SDL ignores the width and height given here and writes the clipped rectangle back, so it
      // gets copies and the case stays as it was.
      SDL_Rect from = c.from, to{c.x, c.y, 0, 0};
      SDL_BlitSurface(source, &from, s.sdls, &to);
      SoftBlend::Copy({texture.data(), kW, kH}, c.from, s.ours, c.x, c.y, m);
      EXPECT_EQ(s.Differences(), 0) << "case at " << c.x << "," << c.y << " mod a=" << int(m.a);
    }
  }
  SDL_FreeSurface(source);
}

TEST(SoftBlend, FillMatchesSdlsBlendedFillBitForBit) {
  // The last two rectangles hang over the edges: of 30 by 30 at (-5, 50), 25 by 10 pixels remain.
  const SDL_Rect rects[] = {{0, 0, 64, 60}, {3, 7, 13, 9}, {-5, 50, 30, 30}, {60, -2, 9, 9}};
  uint32_t seed = 100;
  for (const SDL_Rect& rect : rects) {
    for (const SoftBlend::Rgba& colour : kMods) {
      Surfaces s(64, 60, seed++);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(s.sdls);
      ASSERT_NE(renderer, nullptr);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderFillRect(renderer, &rect);
      // Renderer commands may be queued; flushing puts the fill on the surface before the pixels
      // are compared.
      SDL_RenderFlush(renderer);
      SDL_DestroyRenderer(renderer);
      SoftBlend::Fill(s.ours, rect, colour);
      EXPECT_EQ(s.Differences(), 0) << "rect " << rect.x << "," << rect.y << " a=" << int(colour.a);
    }
  }
}

// The two surfaces differ only in channel order, so that alone decides the answer; a null surface
// is answered with false.
TEST(SoftBlend, DrawsOnlyOnUnpaddedArgbSurfaces) {
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* abgr = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
  EXPECT_TRUE(SoftBlend::Drawable(argb));
  EXPECT_FALSE(SoftBlend::Drawable(abgr));
  EXPECT_FALSE(SoftBlend::Drawable(nullptr));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(abgr);
}

}  // namespace
