/*
 * Builds sprites by layering shapes on a Raster, later ones over earlier ones, so the order of the
 * calls is part of the picture: in the blocks and symbols the rims come first and the faces go
 * inside them. The symbols go through SymbolPen, which turns design units into pixels. Register
 * then hands the scene a sprite whose world size is independent of its pixel count. The raster
 * only records these shapes; the pixels are worked out when the sprite's drawOnFirstUse callback
 * runs.
 */
#include "scene/art/FieldArt.h"

#include <algorithm>
#include <vector>

#include "scene/art/Raster.h"

namespace sw {

namespace {

constexpr int kBodyW = 112;
constexpr int kBodyH = 128;
constexpr int kSymbolPixels = 128;

eng::Color Grey(float v, float a = 1) { return {v, v, v, a}; }

// Symbols are designed on a 100 x 100 grid; a dark rim keeps them readable on any tint.
class SymbolPen {
 public:
  // One factor, taken from the width, serves both axes, so the grid fits only a square raster. At
  // 128 pixels k_ is 1.28 and the grid's centre, 50, lands on pixel 64.
  explicit SymbolPen(Raster& r) : r_(r), k_(static_cast<float>(r.Width()) / 100.0f) {}
  void Circle(float x, float y, float rad, eng::Color c) { r_.FillCircle(x * k_, y * k_, rad * k_, c); }
  void Ring(float x, float y, float in, float out, eng::Color c) { r_.FillRing(x * k_, y * k_, in * k_, out * k_, c); }
  void Box(float x, float y, float w, float h, float rad, eng::Color c) {
    r_.FillRoundRect(x * k_, y * k_, w * k_, h * k_, rad * k_, c);
  }
  void Poly(std::initializer_list<eng::Vec2> pts, eng::Color c) {
    std::vector<eng::Vec2> scaled;
    for (eng::Vec2 p : pts) scaled.push_back(p * k_);
    r_.FillPolygon(scaled, c);
  }
  void Star(float x, float y, float outer, float inner, eng::Color c) {
    r_.FillStar(x * k_, y * k_, outer * k_, inner * k_, 5, c);
  }

 private:
  Raster& r_;
  float k_;
};

const eng::Sprite* Register(eng::Scene& scene, const Raster& r, const char* name, float w, float h) {
  return scene.AddSprite(r.ToSprite(name, w, h));
}

}  // namespace

const eng::Sprite* FieldArt::ColourBody(eng::Scene& scene) {
  Raster r(kBodyW, kBodyH);
  const float w = kBodyW, h = kBodyH;
  r.FillRoundRect(0, 0, w, h, 14, Grey(0.50f));             // shadowed rim
  // Runs from y = 3 to 122 of 128, leaving six rows of dark rim below but three above, so the
  // light seems to come from the top.
  r.FillRoundRect(3, 3, w - 6, h - 9, 12, Grey(1.0f));      // lit upper bevel
  r.FillRoundRect(9, 11, w - 18, h - 24, 8, Grey(0.86f));   // face
  r.FillRoundRect(14, 16, w - 40, 10, 5, Grey(1.0f, 0.7f)); // gloss
  return Register(scene, r, "block body", 1, 1);
}

const eng::Sprite* FieldArt::BlackBody(eng::Scene& scene) {
  // Tall pixels and thin top and bottom edges: a black run is this sprite stretched over up
  // to seven slots, which thickens everything horizontal.
  constexpr int kTall = 256;
  Raster r(kBodyW, kTall);
  const float w = kBodyW, h = kTall;
  r.FillRoundRect(0, 0, w, h, 10, eng::Color::Rgba8(84, 80, 112));
  r.FillRoundRect(3, 2, w - 6, h - 4, 8, eng::Color::Rgba8(22, 20, 32));
  r.FillRoundRect(8, 4, w - 16, h - 8, 6, eng::Color::Rgba8(33, 30, 47));
  r.FillRoundRect(10, 5, 5, h - 10, 2, eng::Color::Rgba8(80, 76, 110, 110));
  return Register(scene, r, "black block body", 1, 1);
}

const eng::Sprite* FieldArt::Glow(eng::Scene& scene, float worldWidth, float worldHeight) {
  constexpr int kW = 96, kH = 96;
  Raster r(kW, kH);
  // Nested translucent round rects: a halo that fades towards the edge.
  constexpr int kLayers = 10;
  // Each layer adds 7 % white over the ones below, so the outer band stays at 0.07 alpha while the
  // middle, under all ten, reaches 1 - 0.93^10, about 0.52. The last layer is inset 28.8 pixels
  // and still 38.4 wide, so the sizes stay positive; more layers or a larger step must keep that
  // true.
  for (int i = 0; i < kLayers; ++i) {
    const float inset = static_cast<float>(i) * 3.2f;
    r.FillRoundRect(inset, inset, kW - 2 * inset, kH - 2 * inset, 30 - static_cast<float>(i) * 2,
                    Grey(1.0f, 0.07f));
  }
  return Register(scene, r, "block glow", worldWidth, worldHeight);
}

const eng::Sprite* FieldArt::CoinSymbol(eng::Scene& scene) {
  Raster r(kSymbolPixels, kSymbolPixels);
  SymbolPen p(r);
  // The coin's own disc moved three units down and drawn first, so only a crescent of shadow shows
  // beneath it.
  p.Circle(50, 53, 42, eng::Color::Rgba8(60, 36, 0, 110));
  p.Circle(50, 50, 42, eng::Color::Rgba8(150, 92, 10));
  p.Circle(50, 50, 36, eng::Color::Rgba8(255, 226, 120));
  p.Ring(50, 50, 27, 31, eng::Color::Rgba8(206, 140, 30));
  p.Star(50, 51, 20, 9, eng::Color::Rgba8(206, 140, 30));
  return Register(scene, r, "coin symbol", 1, 1);
}

const eng::Sprite* FieldArt::ShieldSymbol(eng::Scene& scene) {
  Raster r(kSymbolPixels, kSymbolPixels);
  SymbolPen p(r);
  const eng::Color rim = eng::Color::Rgba8(10, 60, 110);
  p.Poly({{50, 6}, {90, 20}, {86, 56}, {50, 94}, {14, 56}, {10, 20}}, rim);
  p.Poly({{50, 14}, {82, 25}, {78, 54}, {50, 85}, {22, 54}, {18, 25}}, eng::Color::Rgba8(240, 252, 255));
  // Covers just the right half, from x = 50 on, so the shield looks folded along its middle.
  p.Poly({{50, 22}, {74, 30}, {71, 52}, {50, 75}}, eng::Color::Rgba8(150, 214, 250));
  return Register(scene, r, "shield symbol", 1, 1);
}

const eng::Sprite* FieldArt::SkullSymbol(eng::Scene& scene) {
  Raster r(kSymbolPixels, kSymbolPixels);
  SymbolPen p(r);
  const eng::Color rim = eng::Color::Rgba8(50, 10, 70);
  const eng::Color bone = eng::Color::Rgba8(248, 240, 255);
  p.Circle(50, 42, 38, rim);
  p.Box(28, 56, 44, 36, 10, rim);
  p.Circle(50, 42, 32, bone);
  p.Box(33, 58, 34, 28, 7, bone);
  p.Circle(37, 44, 9, rim);
  p.Circle(63, 44, 9, rim);
  p.Poly({{50, 55}, {56, 65}, {44, 65}}, rim);
  for (float x : {40.0f, 50.0f, 60.0f}) p.Box(x - 2, 72, 4, 14, 2, rim);
  return Register(scene, r, "skull symbol", 1, 1);
}

const eng::Sprite* FieldArt::Spikes(eng::Scene& scene, float worldWidth, float worldHeight) {
  // The row spans the world's width, which grows with the screen's; past kMaxWidth pixels it
  // is drawn coarser instead of larger, so no screen shape can make it cost more than that.
  constexpr int kMaxWidth = 4096;
  // 100 pixels per unit up to a width of 40.96 units; a row 80 units wide gets 51.2. The lower
  // bound of 0.01 keeps a zero width from dividing by zero.
  const float pixelsPerUnit = std::min(100.0f, static_cast<float>(kMaxWidth) / std::max(worldWidth, 0.01f));
  const int w = std::clamp(static_cast<int>(worldWidth * pixelsPerUnit), 16, kMaxWidth);
  // The height keeps 100 pixels per unit even when the width is drawn coarser; the sprite's world
  // size restores the proportions.
  const int h = std::max(8, static_cast<int>(worldHeight * 100));
  Raster r(w, h);
  const float fh = static_cast<float>(h);
  const float base = fh * 0.78f;
  // The same number of spikes per world unit at any resolution.
  const float spikeWidth = 24 * pixelsPerUnit / 100;
  // The extra spike fills the remainder at the right end. With w = 100 and spikes 24 wide the
  // division gives 4, and the fifth spans 96 to 120; the raster drops what lies beyond its edge.
  const int count = static_cast<int>(static_cast<float>(w) / spikeWidth) + 1;
  for (int i = 0; i < count; ++i) {
    const float x0 = static_cast<float>(i) * spikeWidth;
    const float mid = x0 + spikeWidth / 2;
    r.FillPolygon({{x0, base}, {mid, 1}, {x0 + spikeWidth, base}}, eng::Color::Rgba8(120, 126, 150));
    // The light face covers the left half but for a sliver, leaving the right half in the darker
    // colour as the shaded side.
    r.FillPolygon({{x0 + spikeWidth / 8, base}, {mid, 5}, {mid, base}}, eng::Color::Rgba8(214, 220, 236));
  }
  // Starts two pixels above the spikes' base so that no gap can show between them and the bar.
  r.FillRoundRect(0, base - 2, static_cast<float>(w), fh - base + 2, 3, eng::Color::Rgba8(64, 60, 86));
  r.FillRoundRect(0, base - 2, static_cast<float>(w), 3, 1, eng::Color::Rgba8(150, 150, 180));
  return Register(scene, r, "spikes", worldWidth, worldHeight);
}

}  // namespace sw
