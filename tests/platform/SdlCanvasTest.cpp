/*
 * Draws through the SDL canvas into a small offscreen target and judges it by the pixels read
 * back, against pictures computed in the test or against an earlier drawing. Geometry goes in as
 * vertices and an index list, and texture id 0 stands for plain vertex colours. The text tests
 * also compare texture ids and the cache count, because an unchanged id is what shows that a text
 * was reused. Tests that need real glyphs skip themselves where the font is not found. Each target
 * holds on to the log it was given, so the log is declared first and outlives it.
 */
#include "backend/sdl/SdlCanvas.h"
#include "backend/sdl/FontLocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "backend/headless/OffscreenCanvas.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"
#include "support/PictureCompare.h"
#include "support/PngFile.h"

namespace {

using backend::OffscreenCanvas;

// Per channel, out of 255: blending rounds once either way.
constexpr int kTolerance = 2;

// A failed read is recorded but does not stop the test; the picture is returned as it stands and
// the comparison follows.
test::Picture Read(eng::Canvas& canvas) {
  test::Picture p;
  EXPECT_TRUE(canvas.ReadPixels(&p.width, &p.height, &p.rgb));
  return p;
}

// u and v matter only with a texture, so untextured shapes leave them at zero.
eng::Vertex V(float x, float y, eng::Color c, float u = 0, float v = 0) { return {x, y, c, u, v}; }

TEST(SdlCanvas, DrawsAColouredTriangleOnASoftwareSurface) {
  test::MemoryLog log;
  OffscreenCanvas target(64, 32, log);
  ASSERT_TRUE(target.Ok());
  auto& canvas = target.canvas();
  EXPECT_EQ(canvas.Width(), 64);
  EXPECT_EQ(canvas.Height(), 32);
  const eng::Color blue = eng::Color::Rgba8(10, 20, 200);
  const eng::Color orange = eng::Color::Rgba8(250, 128, 0);
  canvas.Clear(blue);
  const eng::Vertex tri[] = {V(0, 0, orange), V(40, 0, orange), V(0, 30, orange)};
  const int idx[] = {0, 1, 2};
  canvas.DrawGeometry(0, tri, 3, idx, 3);
  // A pixel whose centre is within half a pixel of the slanted edge may go either way.
  const auto side = [](int x, int y) { return (x + 0.5f) / 40 + (y + 0.5f) / 30 - 1; };
  // side is negative inside the triangle: pixel (0, 0) gives 0.0125 + 0.0167 - 1, about -0.97, so
  // it is orange.
  const test::Picture want =
      test::Picture::Painted(64, 32, [&](int x, int y) { return side(x, y) < 0 ? 0xfa8000u : 0x0a14c8u; });
  // 24 is the distance from the right-angled corner to the slanted edge. Multiplying by it turns
  // side into a distance in pixels, which makes 0.5 mean half a pixel.
  const auto onEdge = [&](int x, int y) { return std::abs(side(x, y)) * 24 < 0.5f; };  // 24: 40 * 30 / 50
  EXPECT_TRUE(test::PicturesMatch(Read(canvas), want, kTolerance, onEdge));
}

TEST(SdlCanvas, BlendsHalfTransparentGeometry) {
  test::MemoryLog log;
  OffscreenCanvas target(16, 16, log);
  ASSERT_TRUE(target.Ok());
  target.canvas().Clear(eng::Color::Rgba8(0, 0, 0));
  const eng::Color white50{1, 1, 1, 0.5f};
  const eng::Vertex quad[] = {V(0, 0, white50), V(16, 0, white50), V(16, 16, white50), V(0, 16, white50)};
  // Both triangles share the diagonal from 0 to 2. A pixel there blended twice would come out near
  // 191 instead of 128, far outside the tolerance.
  const int idx[] = {0, 1, 2, 0, 2, 3};
  target.canvas().DrawGeometry(0, quad, 4, idx, 6);
  EXPECT_TRUE(test::PicturesMatch(Read(target.canvas()), test::Picture::Painted(16, 16, [](int, int) { return 0x808080u; }),
                                  kTolerance));
}

TEST(SdlCanvas, TexturesTakePackedRgbaPixels) {
  test::MemoryLog log;
  OffscreenCanvas target(8, 8, log);
  ASSERT_TRUE(target.Ok());
  // Red sits in the top byte and alpha in the lowest, so this is 0x14dc3cff and reads back as
  // 0x14dc3c.
  const uint32_t green = (20u << 24) | (220u << 16) | (60u << 8) | 255u;
  // All four texels are alike, so stretching 2x2 to 8x8 gives the same green whichever way the
  // scaling filters.
  const std::vector<uint32_t> pixels(4, green);
  const eng::TextureId tex = target.canvas().CreateTexture(2, 2, pixels.data());
  ASSERT_NE(tex, 0);
  target.canvas().Clear(eng::Color::Rgba8(0, 0, 0));
  const eng::Color white{};
  const eng::Vertex quad[] = {V(0, 0, white, 0, 0), V(8, 0, white, 1, 0), V(8, 8, white, 1, 1), V(0, 8, white, 0, 1)};
  const int idx[] = {0, 1, 2, 0, 2, 3};
  target.canvas().DrawGeometry(tex, quad, 4, idx, 6);
  EXPECT_TRUE(test::PicturesMatch(Read(target.canvas()), test::Picture::Painted(8, 8, [](int, int) { return 0x14dc3cu; }),
                                  kTolerance));
}

// Asked in process, fontconfig answers as its command line tool does.
TEST(FontLocator, FontconfigMatchesAsFcMatchDoes) {
  // The format has no newline, so the output is the bare path and can be compared as it is.
  std::FILE* pipe = ::popen("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null", "r");
  if (pipe == nullptr) GTEST_SKIP() << "no fc-match on this machine";
  char buf[512] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
  ::pclose(pipe);
  // popen starts a shell, so a missing tool also ends here, as empty output.
  if (n == 0) GTEST_SKIP() << "fc-match finds no font on this machine";
  EXPECT_EQ(backend::FontLocator::FromFontconfig(), std::string(buf, n));
}

TEST(SdlCanvas, TextIsRenderedAndCached) {
  if (backend::FontLocator::Find().empty()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
  test::MemoryLog log;
  OffscreenCanvas target(8, 8, log);
  ASSERT_TRUE(target.Ok());
  eng::TextSize size;
  const eng::TextureId a = target.canvas().TextTexture("Счёт 12", 24, &size);
  ASSERT_NE(a, 0);
  EXPECT_GT(size.w, 24);
  EXPECT_GE(size.h, 24);
  eng::TextSize again;
  // The same text at the same size must return the same id, and the size must be filled in on a
  // cache hit too.
  EXPECT_EQ(target.canvas().TextTexture("Счёт 12", 24, &again), a);
  EXPECT_EQ(again.w, size.w);
  // The pixel size is part of what identifies a cached text; a caller that does not need the
  // measurements passes null.
  EXPECT_NE(target.canvas().TextTexture("Счёт 12", 30, nullptr), a);
  EXPECT_TRUE(log.errors.empty());
}

// A font that cannot be read is said once, with its path, and texts are simply not drawn.
TEST(SdlCanvas, AFontThatCannotBeReadIsSaidOnce) {
  test::TempFolder dir;
  const std::string notAFont = (dir / "junk.ttf").string();
  test::TempFolder::Write(notAFont, "not a font at all");
  for (const std::string& path : {(dir / "missing.ttf").string(), notAFont}) {
    ::setenv("SHARDWICK_FONT", path.c_str(), 1);
    test::MemoryLog log;
    {
      // The variable is set before the canvas exists and cleared after it is gone, so the font
      // lookup sees this path whenever it happens.
      OffscreenCanvas target(8, 8, log);
      ASSERT_TRUE(target.Ok());
      EXPECT_EQ(target.canvas().TextTexture("12", 24, nullptr), 0) << path;
      // A second size is a different text to the cache, so the single log line expected below
      // shows that the failure is remembered for the font and not just for one text.
      EXPECT_EQ(target.canvas().TextTexture("12", 30, nullptr), 0) << path;
    }
    ::unsetenv("SHARDWICK_FONT");
    ASSERT_EQ(log.errors.size(), 1u) << path;
    // rfind with position 0 tests for a prefix; the reason after the colon is left open, as it
    // differs between the two files.
    EXPECT_EQ(log.errors[0].rfind("canvas: cannot open " + path + ": ", 0), 0u) << log.errors[0];
  }
}

// Texts drawn ahead of a renderer and handed to the canvas draw as the texts it draws itself;
// one drawn in another layout than the canvas's textures is drawn again when asked.
TEST(SdlCanvas, TextsDrawnAheadDrawAsTextsDrawnOnDemand) {
  if (backend::FontLocator::Find().empty()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
  test::MemoryLog log;
  // Draws the text at its own size, one texel to a pixel, so that no scaling enters the
  // comparison. size must not be null, since the quad is built from it.
  const auto drawn = [](backend::SdlCanvas& canvas, eng::TextSize* size) {
    const eng::TextureId tex = canvas.TextTexture("Счёт 12", 24, size);
    EXPECT_NE(tex, 0);
    canvas.Clear(eng::Color::Rgba8(0, 0, 0));
    const float w = static_cast<float>(size->w), h = static_cast<float>(size->h);
    const eng::Color white{};
    const eng::Vertex quad[] = {V(0, 0, white, 0, 0), V(w, 0, white, 1, 0), V(w, h, white, 1, 1), V(0, h, white, 0, 1)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    canvas.DrawGeometry(tex, quad, 4, idx, 6);
    return Read(canvas);
  };
  OffscreenCanvas onDemand(128, 40, log);
  ASSERT_TRUE(onDemand.Ok());
  eng::TextSize expectedSize;
  const test::Picture expected = drawn(onDemand.canvas(), &expectedSize);
  for (const bool sameLayout : {true, false}) {
    OffscreenCanvas target(128, 40, log);
    ASSERT_TRUE(target.Ok());
    const Uint32 layout = target.canvas().TextureFormat();
    // Picks whichever of the two layouts the canvas does not use, so the mismatch is real on any
    // machine.
    const Uint32 other = layout == SDL_PIXELFORMAT_ABGR8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
    backend::SdlTextPrimer primer(128, 40, sameLayout ? layout : other, log);
    eng::TextSize primed;
    // The primer has no texture to hand out and answers 0, yet it must still measure the text.
    EXPECT_EQ(primer.TextTexture("Счёт 12", 24, &primed), 0);
    EXPECT_EQ(primed.w, expectedSize.w);
    target.canvas().AdoptTexts(primer);
    // A text in the wrong layout is left out on adoption, and the cache stays empty until the text
    // is asked for below.
    EXPECT_EQ(target.canvas().CachedTexts(), sameLayout ? 1u : 0u);
    eng::TextSize size;
    // Tolerance 0: adopted and redrawn texts must equal the on-demand one exactly.
    EXPECT_TRUE(test::PicturesMatch(drawn(target.canvas(), &size), expected, 0)) << sameLayout;
    EXPECT_EQ(size.w, expectedSize.w);
    EXPECT_EQ(size.h, expectedSize.h);
    // Still one entry: the adopted text was found and not added a second time, or the refused one
    // was made now.
    EXPECT_EQ(target.canvas().CachedTexts(), 1u);
  }
  EXPECT_TRUE(log.errors.empty());
}

TEST(SdlCanvas, TextCacheStaysBounded) {
  if (backend::FontLocator::Find().empty()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
  test::MemoryLog log;
  OffscreenCanvas target(8, 8, log);
  ASSERT_TRUE(target.Ok());
  const eng::TextureId first = target.canvas().TextTexture("0", 12, nullptr);
  // With "0" this makes 300 different texts, more than the cache may keep, and "0" is the one
  // unused for longest.
  for (int i = 1; i < 300; ++i) target.canvas().TextTexture(std::to_string(i), 12, nullptr);
  EXPECT_EQ(target.canvas().CachedTexts(), backend::SdlCanvas::kTextCacheSize);
  EXPECT_NE(target.canvas().TextTexture("0", 12, nullptr), first);  // evicted, made again
}

TEST(SdlCanvas, SavePngWritesAReadablePng) {
  test::TempFolder dir;
  test::MemoryLog log;
  OffscreenCanvas target(20, 10, log);
  ASSERT_TRUE(target.Ok());
  target.canvas().Clear(eng::Color::Rgba8(200, 30, 40));
  const std::string file = (dir / "shot.png").string();
  ASSERT_TRUE(target.canvas().SavePng(file));
  const std::string bytes = test::TempFolder::Read(file);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = test::ReadPngRgb(file, &w, &h);
  // Three bytes a pixel without row padding, 600 in all. The assert also guards the indexing of
  // the first pixel below.
  ASSERT_EQ(rgb.size(), 20u * 10u * 3u);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  EXPECT_NEAR(rgb[0], 200, 2);
  EXPECT_NEAR(rgb[1], 30, 2);
  EXPECT_NEAR(rgb[2], 40, 2);
}

}  // namespace

// A sprite drawn at one size frame after frame is kept scaled, and only its covered parts are
// copied: the later frames must come out as the first, where SDL scaled it itself. The sizes
// are not multiples of the tiles, and the quads reach past the target on every side.
TEST(SdlCanvas, KeptScaledAndCoveredCopiesDrawTheSamePixels) {
  constexpr int kW = 37, kH = 23;
  std::vector<uint32_t> pixels(kW * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Blocks of 9 by 7 texels, every third one along a row fully transparent, give the covered
      // parts edges to find.
      const bool hole = (x / 9 + y / 7) % 3 == 0;
      // Outside the holes alpha runs from 60 to 255; at (10, 0) it is 60 + 50 = 110.
      const auto a = static_cast<uint8_t>(hole ? 0 : 60 + (x * 5 + y * 3) % 196);
      // The largest products, 36 * 7 = 252 and 22 * 11 = 242, still fit in a byte, so no channel
      // spills into its neighbour.
      pixels[y * kW + x] = (uint32_t(x * 7) << 24) | (uint32_t(y * 11) << 16) | (uint32_t(200) << 8) | a;
    }
  }
  struct Case {
    float x0, y0, x1, y1;
    eng::Color color;
  };
  const Case cases[] = {
      {-13, -9, 90, 58, eng::Color{1, 1, 1, 1}},              // scaled, past the top-left
      {20, 10, 97, 70, eng::Color{1, 0.5f, 0.8f, 0.7f}},       // scaled, past the bottom-right, tinted
      {5, 7, 5 + kW, 7 + kH, eng::Color{1, 1, 1, 1}},         // one to one
      {60, -5, 60 + kW, -5 + kH, eng::Color{0.2f, 0.2f, 0.2f, 0.85f}},  // one to one, a rim's tint
  };
  test::MemoryLog log;
  OffscreenCanvas target(80, 60, log);
  ASSERT_TRUE(target.Ok());
  auto& canvas = target.canvas();
  const eng::TextureId tex = canvas.CreateTexture(kW, kH, pixels.data());
  std::vector<std::vector<uint8_t>> frames;
  // Frame 0 is the reference. Two more follow, so a copy first kept during frame 1 would also be
  // seen in use in frame 2.
  for (int frame = 0; frame < 3; ++frame) {
    canvas.Clear(eng::Color::Rgba8(30, 90, 40));
    for (const Case& c : cases) {
      // The corners start at the bottom left; v is 1 at the bottom, so the sprite stands upright.
      const eng::Vertex quad[] = {V(c.x0, c.y1, c.color, 0, 1), V(c.x1, c.y1, c.color, 1, 1),
                                  V(c.x1, c.y0, c.color, 1, 0), V(c.x0, c.y0, c.color, 0, 0)};
      const int idx[] = {0, 1, 2, 0, 2, 3};
      canvas.DrawGeometry(tex, quad, 4, idx, 6);
    }
    int w = 0, h = 0;
    frames.emplace_back();
    ASSERT_TRUE(canvas.ReadPixels(&w, &h, &frames.back()));
  }
  // Compared byte for byte, without the tolerance used elsewhere.
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);
}

// The headless canvas clears when the frame's first draw needs it: what is read back or blended
// over must never be the frame before.
TEST(SdlCanvas, AClearIsNeverLostOrSkippedUnderWhatBlends) {
  test::MemoryLog log;
  OffscreenCanvas target(16, 16, log);
  ASSERT_TRUE(target.Ok());
  auto& canvas = target.canvas();
  const std::vector<uint32_t> opaque(16 * 16, 0xffffffffu);  // white, alpha 255
  const eng::TextureId backdrop = canvas.CreateTexture(16, 16, opaque.data());
  const eng::Color black = eng::Color::Rgba8(0, 0, 0), white = eng::Color::Rgba8(255, 255, 255);
  // The whole texture is stretched from x = 0 to x1, so 8 covers just the left half of the target.
  const auto quad = [&](eng::TextureId tex, eng::Color c, float x1) {
    const eng::Vertex v[] = {V(0, 16, c, 0, 1), V(x1, 16, c, 1, 1), V(x1, 0, c, 1, 0), V(0, 0, c, 0, 0)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    canvas.DrawGeometry(tex, v, 4, idx, 6);
  };
  // Half red tells the two backgrounds apart: over the black clear it gives 0x800000, over the
  // white frame before 0xff7f7f.
  const eng::Color half{1, 0, 0, 0.5f};
  const struct {
    const char* what;
    std::function<void()> draw;
    // One pixel on each side of x = 8, so a half-covering backdrop must leave the cleared black on
    // the right.
    uint32_t left, right;  // pixels (2, 8) and (13, 8), 0xRRGGBB
  } cases[] = {
      {"nothing", [] {}, 0x000000, 0x000000},
      {"a translucent fill", [&] { quad(0, half, 16); }, 0x800000, 0x800000},
      {"a backdrop over half", [&] { quad(backdrop, white, 8); }, 0xffffff, 0x000000},
      {"a backdrop over all", [&] { quad(backdrop, white, 16); }, 0xffffff, 0xffffff},
      {"a backdrop, then a fill", [&] { quad(backdrop, white, 16); quad(0, half, 16); }, 0xff7f7f, 0xff7f7f},
  };
  for (const auto& c : cases) {
    // Without this white frame a skipped clear could go unnoticed on a target that was already
    // black.
    quad(backdrop, white, 16);  // the frame before: white everywhere
    canvas.Clear(black);
    c.draw();
    const auto rgb = [](eng::Color p) {
      return (uint32_t(std::lround(p.r * 255)) << 16) | (uint32_t(std::lround(p.g * 255)) << 8) | uint32_t(std::lround(p.b * 255));
    };
    EXPECT_EQ(rgb(target.Pixel(2, 8)), c.left) << c.what;
    EXPECT_EQ(rgb(target.Pixel(13, 8)), c.right) << c.what;
  }
}
