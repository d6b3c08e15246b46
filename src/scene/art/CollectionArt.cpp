/*
 * Draws the collection screen's pictures from simple shapes and adds them to the scene as sprites.
 * Apart from the backdrop, which is painted at once, each picture is handed over as a drawing
 * function that runs later, after the call that made it has returned. Those functions therefore
 * capture sizes, flags and colours by value. Shapes are given as fractions of the raster's width
 * or height, so a picture keeps its design at other sizes, and later shapes cover earlier ones,
 * which makes the order of the fills matter.
 */
#include "scene/art/CollectionArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "scene/art/Raster.h"
#include "ui/Palette.h"

namespace sw {

namespace {

using eng::Color;
constexpr Color kRim = Palette::kDiscRim;
constexpr Color kDisc = Palette::kDisc;
constexpr Color kIcon = Palette::kIcon;
constexpr Color kGold = Palette::kGold;
constexpr Color kGoldDark = Color::Rgba8(190, 124, 24);
constexpr float kPixelsPerUnit = 120.0f;

// For a raster whose pixels are already painted; RegisterLazy is the counterpart that puts the
// painting off.
const eng::Sprite* Register(eng::Scene& scene, const Raster& r, std::string name, float w, float h) {
  return scene.AddSprite(r.ToSprite(std::move(name), w, h));
}

// World size to raster size: 1.5 units give 180 pixels, while 0.05 would give 6 and is raised to
// 8, so that a tiny size never yields an empty raster.
int Pixels(float worldSize) { return std::max(8, static_cast<int>(std::lround(worldSize * kPixelsPerUnit))); }

// Drawn the first time it is shown: the collection and its chests are off screen at start-up.
const eng::Sprite* RegisterLazy(eng::Scene& scene, std::string name, int w, int h, float worldWidth,
                                float worldHeight, std::function<void(Raster&)> draw) {
  return scene.AddSprite(Raster::Lazy(std::move(name), w, h, worldWidth, worldHeight, std::move(draw)));
}

}  // namespace

// Values follow the field order of ChestLook: wood, woodDark, band, light. The body and lid
// drawings below use the first three; light is not painted into them.
const CollectionArt::ChestLook CollectionArt::kStarChest = {Color::Rgba8(176, 102, 52), Color::Rgba8(118, 62, 30),
                                                            Color::Rgba8(150, 170, 200), Color::Rgba8(255, 214, 110)};
const CollectionArt::ChestLook CollectionArt::kTailChest = {Color::Rgba8(112, 70, 170), Color::Rgba8(70, 40, 118),
                                                            Color::Rgba8(255, 196, 60), Color::Rgba8(120, 230, 255)};

// A vertical gradient, a shade lighter than the start menu, with a soft light behind the chest.
const eng::Sprite* CollectionArt::Backdrop(eng::Scene& scene, float worldWidth, float worldHeight) {
  const int w = 90;
  // The height follows the world proportions, which keeps pixels square: a 9 by 16 area gives 90
  // by 160. worldWidth must not be zero.
  const int h = std::max(8, static_cast<int>(std::lround(w * worldHeight / worldWidth)));
  Raster r(w, h);
  r.VerticalGradient(Color::Rgba8(40, 34, 78), Color::Rgba8(20, 18, 38));
  // The radius of 63 pixels exceeds half the width, 45, so the light reaches both sides; its low
  // alpha lets the gradient show through.
  r.Glow(w * 0.5f, h * 0.33f, w * 0.7f, Color::Rgba8(110, 96, 200, 70));
  return Register(scene, r, "col_backdrop", worldWidth, worldHeight);
}

const eng::Sprite* CollectionArt::Tab(eng::Scene& scene, float worldWidth, float worldHeight, bool lit) {
  const int w = Pixels(worldWidth), h = Pixels(worldHeight);
  return RegisterLazy(scene, lit ? "col_tab_lit" : "col_tab", w, h, worldWidth, worldHeight, [=](Raster& r) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (lit) {
      r.FillRoundRect(0, 0, fw, fh, fh * 0.5f, kGold);
      // The inset of 0.08 on each side leaves a height of 0.84, and the radius is half of that, so
      // the inner pill keeps fully round ends within an even rim. The unlit tab does the same with
      // 0.06.
      r.FillRoundRect(fh * 0.08f, fh * 0.08f, fw - fh * 0.16f, fh * 0.84f, fh * 0.42f, Color::Rgba8(132, 110, 230));
    } else {
      r.FillRoundRect(0, 0, fw, fh, fh * 0.5f, kRim);
      r.FillRoundRect(fh * 0.06f, fh * 0.06f, fw - fh * 0.12f, fh * 0.88f, fh * 0.44f, Color::Rgba8(44, 40, 84));
    }
  });
}

const eng::Sprite* CollectionArt::WideButton(eng::Scene& scene, float worldWidth, float worldHeight) {
  const int w = Pixels(worldWidth), h = Pixels(worldHeight);
  return RegisterLazy(scene, "col_wide_button", w, h, worldWidth, worldHeight, [=](Raster& r) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // This shape reaches the bottom edge while the face above it stops at 0.88, so the last 0.12
    // of the height stays visible as the rim.
    r.FillRoundRect(0, fh * 0.06f, fw, fh * 0.94f, fh * 0.47f, Color{0.55f, 0.55f, 0.6f, 1});  // lower rim
    r.FillRoundRect(0, 0, fw, fh * 0.88f, fh * 0.44f, Color{1, 1, 1, 1});
    r.FillRoundRect(fh * 0.3f, fh * 0.1f, fw - fh * 0.6f, fh * 0.22f, fh * 0.11f, Color{1, 1, 1, 0.35f});
  });
}

const eng::Sprite* CollectionArt::CloseIcon(eng::Scene& scene, float worldSize) {
  const int n = Pixels(worldSize);
  return RegisterLazy(scene, "col_close", n, n, worldSize, worldSize, [=](Raster& r) {
    const float c = n * 0.5f;
    // The shadow is shifted down by 0.04 of c, and its lowest point, 1.98 c, still fits in the
    // raster's 2 c.
    r.FillCircle(c, c * 1.04f, c * 0.94f, Color::Rgba8(0, 0, 0, 90));
    r.FillCircle(c, c, c * 0.94f, kRim);
    r.FillCircle(c, c, c * 0.84f, kDisc);
    r.StrokeLine(c * 0.62f, c * 0.62f, c * 1.38f, c * 1.38f, c * 0.17f, kIcon);
    r.StrokeLine(c * 1.38f, c * 0.62f, c * 0.62f, c * 1.38f, c * 0.17f, kIcon);
  });
}

// A padlock on a dark disc, so that it reads on any tile.
const eng::Sprite* CollectionArt::Lock(eng::Scene& scene, float worldSize) {
  const int n = Pixels(worldSize);
  return RegisterLazy(scene, "col_lock", n, n, worldSize, worldSize, [=](Raster& r) {
    const float c = n * 0.5f;
    r.FillCircle(c, c, c * 0.98f, Color::Rgba8(20, 18, 36, 230));
    // The shackle is a whole ring; its lower part runs into the lock's body, which starts at 0.86
    // c and has the same gold, so the two read as one shape.
    r.FillRing(c, c * 0.8f, c * 0.26f, c * 0.4f, kGold);
    r.FillRoundRect(c * 0.5f, c * 0.86f, c, c * 0.78f, c * 0.14f, kGold);
    r.FillCircle(c, c * 1.16f, c * 0.12f, kGoldDark);
    r.StrokeLine(c, c * 1.18f, c, c * 1.42f, c * 0.1f, kGoldDark);
  });
}

// A rounded outline: the band between two distances from a rounded square's edge.
const eng::Sprite* CollectionArt::WornMark(eng::Scene& scene, float worldSize) {
  const int n = Pixels(worldSize);
  return RegisterLazy(scene, "col_worn", n, n, worldSize, worldSize, [=](Raster& r) {
    const float f = static_cast<float>(n);
    const float radius = f * 0.2f, half = f * 0.5f, band = f * 0.05f;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Distance beyond the inner square that holds the corner centres, taken at the pixel's
        // middle. Along a straight side one of the two is zero; only near a corner do both count,
        // which gives the round bend.
        const float qx = std::max(std::fabs(x + 0.5f - half) - (half - radius), 0.0f);
        const float qy = std::max(std::fabs(y + 0.5f - half) - (half - radius), 0.0f);
        const float outside = std::hypot(qx, qy) - radius;  // <= 0 inside the rounded square
        // The first term fades the outer edge and the second the inner one, each over one pixel.
        // With n = 100 the band is 5: in a middle row, x = 4 has outside = -4.5 and coverage 1,
        // while x = 5 has -5.5 and coverage 0.
        const float coverage = std::clamp(std::min(0.5f - outside, outside + band + 0.5f), 0.0f, 1.0f);
        r.Blend(x, y, kGold, coverage);
      }
    }
  });
}

const eng::Sprite* CollectionArt::Glow(eng::Scene& scene, float worldSize) {
  const int n = 128;
  return RegisterLazy(scene, "col_glow", n, n, worldSize, worldSize, [=](Raster& r) {
    r.Glow(n * 0.5f, n * 0.5f, n * 0.5f, Color{1, 1, 1, 1});
  });
}

const eng::Sprite* CollectionArt::Ray(eng::Scene& scene, float worldWidth, float worldHeight) {
  const int w = 32, h = 128;
  return RegisterLazy(scene, "col_ray", w, h, worldWidth, worldHeight, [=](Raster& r) {
    for (int y = 0; y < h; ++y) {
      const float t = static_cast<float>(y) / (h - 1);  // 0 at the tip, 1 at the base
      // Half the width shrinks from 16 pixels in the first row to 2.4 in the last. It never
      // reaches zero, so the division by half below is sound.
      const float half = (0.15f + 0.85f * (1 - t)) * w * 0.5f;
      for (int x = 0; x < w; ++x) {
        const float d = std::fabs(x + 0.5f - w * 0.5f);
        if (d < half) r.Blend(x, y, Color{1, 1, 1, 1}, t * (1 - d / half));
      }
    }
  });
}

const eng::Sprite* CollectionArt::ChestBody(eng::Scene& scene, const ChestLook& look, float worldWidth,
                                            float worldHeight) {
  const int w = Pixels(worldWidth), h = Pixels(worldHeight);
  // look is a reference parameter, and the drawing may run after its source is gone, so the
  // closure keeps its own copy.
  return RegisterLazy(scene, "col_chest_body", w, h, worldWidth, worldHeight, [=, look = look](Raster& r) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    r.FillRoundRect(0, 0, fw, fh, fh * 0.08f, look.woodDark);
    r.FillRoundRect(fw * 0.03f, fh * 0.04f, fw * 0.94f, fh * 0.9f, fh * 0.06f, look.wood);
    for (int k = 1; k < 4; ++k) {  // planks
      // Splits the inner panel into four planks, with seams at 0.265, 0.49 and 0.715 of the
      // height.
      const float y = fh * 0.04f + fh * 0.9f * static_cast<float>(k) / 4.0f;
      r.StrokeLine(fw * 0.04f, y, fw * 0.96f, y, fh * 0.025f, look.woodDark.WithAlpha(0.6f));
    }
    // Drawn after the seams, so the metal bands run unbroken over the planks.
    for (float x : {0.16f, 0.84f}) r.FillRoundRect(fw * (x - 0.055f), 0, fw * 0.11f, fh, fh * 0.03f, look.band);
    // Starting above the raster cuts off most of the rounding at the top, so the plate seems to
    // continue up under the lid.
    r.FillRoundRect(fw * 0.4f, -fh * 0.05f, fw * 0.2f, fh * 0.42f, fh * 0.06f, kGold);  // lock plate
    r.FillCircle(fw * 0.5f, fh * 0.14f, fh * 0.05f, kGoldDark);
    r.StrokeLine(fw * 0.5f, fh * 0.15f, fw * 0.5f, fh * 0.27f, fh * 0.035f, kGoldDark);
  });
}

const eng::Sprite* CollectionArt::ChestLid(eng::Scene& scene, const ChestLook& look, float worldWidth,
                                           float worldHeight) {
  const int w = Pixels(worldWidth), h = Pixels(worldHeight);
  return RegisterLazy(scene, "col_chest_lid", w, h, worldWidth, worldHeight, [=, look = look](Raster& r) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    r.FillRoundRect(0, 0, fw, fh * 1.4f, fh * 0.55f, look.woodDark);  // the lower corners fall outside
    r.FillRoundRect(fw * 0.03f, fh * 0.07f, fw * 0.94f, fh * 1.4f, fh * 0.5f, look.wood);
    // A straight dark rim closes the lower edge, where the wood above was cut off by the raster;
    // bands and clasp are drawn over it.
    r.FillRoundRect(0, fh * 0.82f, fw, fh * 0.18f, fh * 0.05f, look.woodDark);
    for (float x : {0.16f, 0.84f}) r.FillRoundRect(fw * (x - 0.055f), fh * 0.02f, fw * 0.11f, fh * 0.98f, fh * 0.04f, look.band);
    // Centred like the lock plate on the body and ending at the lid's lower edge, so the two gold
    // parts meet when the chest is closed.
    r.FillRoundRect(fw * 0.42f, fh * 0.55f, fw * 0.16f, fh * 0.45f, fh * 0.06f, kGold);
  });
}

}  // namespace sw
