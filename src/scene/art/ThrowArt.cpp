/*
 * Draws throwing stars, comet-like tails, a ninja's body parts and an arrow out of the raster's
 * circles, rings, polygons and strokes. Constant tables hold the colours and shapes, and drawing
 * helpers turn an entry into a picture, so the same star helper serves the bare skin and the grid
 * tile. Pictures reach the scene by two paths: Register takes a raster that already has its
 * shapes, while RegisterLazy passes a function that paints later. Indices are clamped on entry,
 * since DrawStar reads its table unchecked.
 */
#include "scene/art/ThrowArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scene/art/Raster.h"

namespace sw {

namespace {

using eng::Color;
constexpr int kPx = 96;
constexpr int kTilePx = 128;
constexpr float kPi = 3.14159265f;

const eng::Sprite* Register(eng::Scene& scene, const Raster& r, std::string name, float w, float h) {
  return scene.AddSprite(r.ToSprite(std::move(name), w, h));
}

// A sprite drawn the first time it is shown: the skins and the collection's tiles are many,
// and most are never looked at in a session.
const eng::Sprite* RegisterLazy(eng::Scene& scene, std::string name, int px, float w, float h,
                                std::function<void(Raster&)> draw) {
  // The draw function can run long after this call has returned, so it must own what it needs; the
  // callers' lambdas capture a clamped int by value.
  return scene.AddSprite(Raster::Lazy(std::move(name), px, px, w, h, std::move(draw)));
}

// A blade: a triangle from the hub out to a tip at `angle` (degrees clockwise from up).
void Blade(Raster& r, float c, float hub, float tip, float angle, float width, Color color) {
  const float a = angle * kPi / 180.0f;
  // Raster y grows downwards, hence the minus: angle 0 gives (0, -1), which is up, and 90 gives
  // (1, 0), to the right.
  const float dx = std::sin(a), dy = -std::cos(a);
  // This is the blade's direction turned a quarter clockwise, used to push corners sideways: for a
  // blade pointing up it is (1, 0).
  const float px = -dy, py = dx;
  // The corners are uneven on purpose of shape: one sits a full width to the clockwise side at the
  // hub distance, the other only 0.2 of a width to the opposite side and nearer the centre. That
  // makes the blade lean like a hook.
  r.FillPolygon({{c + dx * tip, c + dy * tip},
                 {c + dx * hub + px * width, c + dy * hub + py * width},
                 {c + dx * hub * 0.3f - px * width * 0.2f, c + dy * hub * 0.3f - py * width * 0.2f}},
                color);
}

// The hole is a second disc painted on top, not a transparent gap, so it must come after the rim.
void Hub(Raster& r, float c, float radius, Color rim, Color hole) {
  r.FillCircle(c, c, radius, rim);
  r.FillCircle(c, c, radius * 0.45f, hole);
}

// An inner of 0 means there is no star outline to fill, and DrawStar makes the shape from separate
// blades instead.
struct StarLook {
  int points;
  float inner;  // inner radius as a fraction of the outer one
  Color body;
  Color edge;
};

// 0 classic shuriken, 1 six-point gold, 2 eight-point steel, 3 blade ring, 4 three-blade,
// 5 five-point jade, 6 saw disc, 7 wide cross, 8 twin blade.
const StarLook kLooks[ThrowArt::kSkinCount] = {
    {4, 0.28f, Color::Rgba8(200, 208, 220), Color::Rgba8(90, 98, 116)},
    {6, 0.45f, Color::Rgba8(255, 206, 84), Color::Rgba8(170, 112, 20)},
    {8, 0.5f, Color::Rgba8(120, 190, 255), Color::Rgba8(40, 80, 150)},
    {4, 0.0f, Color::Rgba8(230, 90, 90), Color::Rgba8(120, 30, 40)},
    {3, 0.0f, Color::Rgba8(255, 120, 60), Color::Rgba8(130, 50, 20)},
    {5, 0.42f, Color::Rgba8(90, 220, 150), Color::Rgba8(20, 110, 70)},
    {12, 0.78f, Color::Rgba8(255, 160, 40), Color::Rgba8(140, 80, 10)},
    {4, 0.55f, Color::Rgba8(190, 120, 255), Color::Rgba8(80, 40, 140)},
    {2, 0.0f, Color::Rgba8(255, 120, 200), Color::Rgba8(130, 40, 100)},
};

// The star centred on a square raster, its tips `outerFraction` of the width from the centre.
void DrawStar(Raster& r, int index, float outerFraction) {
  const StarLook& look = kLooks[index];
  const float c = static_cast<float>(r.Width()) * 0.5f;
  const float outer = static_cast<float>(r.Width()) * outerFraction;
  const Color hole = Color::Rgba8(24, 22, 40);
  // This look also has an inner of 0, so it must be tested before the general blade case, which
  // would give it a hub in place of the ring.
  if (index == 3) {  // blade ring: a ring with four hooked blades
    r.FillRing(c, c, outer * 0.42f, outer * 0.62f, look.body);
    for (int i = 0; i < 4; ++i) Blade(r, c, outer * 0.55f, outer, 90.0f * i + 30, outer * 0.22f, look.body);
    // The blades' roots reach inside the ring, so the inner rim is drawn after them to stay
    // unbroken.
    r.FillRing(c, c, outer * 0.42f, outer * 0.48f, look.edge);
    return;
  }
  if (look.inner == 0) {  // separate curved blades around a hub
    // Blades are spread evenly from straight up: three stand 120 degrees apart, and two stand 180
    // apart, one up and one down.
    const float step = 360.0f / look.points;
    for (int i = 0; i < look.points; ++i) Blade(r, c, outer * 0.45f, outer, step * i, outer * 0.3f, look.body);
    // Drawn last, the hub hides the blades' inner corners, which lie well within its radius.
    Hub(r, c, outer * 0.3f, look.edge, hole);
    return;
  }
  r.FillStar(c, c, outer, outer * look.inner, look.points, look.edge);
  // The smaller star on top leaves the first one showing as an outline. On a 96-pixel skin the
  // edge tips reach 45.1 pixels from the centre and the body tips 38.8.
  r.FillStar(c, c, outer * 0.86f, outer * look.inner * 0.8f, look.points, look.body);
  Hub(r, c, outer * 0.18f, look.edge, hole);
}

struct TailColours {
  Color head;
  Color mid;
};

const TailColours kTails[ThrowArt::kSkinCount] = {
    {Color::Rgba8(255, 255, 255), Color::Rgba8(180, 200, 255)}, {Color::Rgba8(255, 220, 90), Color::Rgba8(255, 140, 20)},
    {Color::Rgba8(110, 240, 255), Color::Rgba8(30, 120, 255)},  {Color::Rgba8(255, 90, 80), Color::Rgba8(160, 20, 60)},
    {Color::Rgba8(120, 255, 140), Color::Rgba8(20, 150, 90)},   {Color::Rgba8(210, 140, 255), Color::Rgba8(110, 40, 200)},
    {Color::Rgba8(255, 170, 60), Color::Rgba8(230, 60, 30)},    {Color::Rgba8(255, 150, 220), Color::Rgba8(200, 60, 160)},
    {Color::Rgba8(255, 80, 80), Color::Rgba8(80, 160, 255)},
};

// Out-of-range indices take the nearest entry: -1 becomes 0 and 12 becomes 8. Sprite names are
// built from the clamped value too.
int Clamp(int index) { return std::clamp(index, 0, ThrowArt::kSkinCount - 1); }

// Both looks run through the same drawing helpers. A trim with zero alpha adds nothing when
// composited, so the helpers need no test for the plain look.
struct Palette {
  Color cloth, clothDark, skin, band, belt, eye;
  Color trim;  // the alternative look's gold trims; clear on the plain look
};

const Palette kNinja = {Color::Rgba8(38, 42, 70), Color::Rgba8(22, 24, 44), Color::Rgba8(244, 200, 160),
                        Color::Rgba8(220, 40, 50), Color::Rgba8(220, 40, 50), Color::Rgba8(20, 20, 30),
                        Color{0, 0, 0, 0}};
const Palette kAlternative = {Color::Rgba8(190, 30, 40), Color::Rgba8(120, 14, 24), Color::Rgba8(244, 200, 160),
                              Color::Rgba8(255, 200, 60), Color::Rgba8(255, 200, 60), Color::Rgba8(20, 20, 30),
                              Color::Rgba8(255, 226, 120)};

// The offsets are in pixels and suit the 96-pixel raster NinjaPart makes: the longer tail ends at
// 48 + 44 = 92, and half its stroke takes it to 95.5. The tails come first so that the head covers
// their roots.
void DrawHead(Raster& r, const Palette& p) {
  const float c = r.Width() * 0.5f;
  r.StrokeLine(c + 20, c - 4, c + 44, c + 10, 7, p.band);  // headband tails
  r.StrokeLine(c + 20, c - 2, c + 42, c - 14, 6, p.band);
  r.FillCircle(c, c, r.Width() * 0.4f, p.clothDark);
  r.FillCircle(c, c, r.Width() * 0.36f, p.cloth);
  r.FillRoundRect(c - 26, c - 8, 52, 16, 8, p.skin);
  r.FillCircle(c - 11, c, 4.5f, p.eye);
  r.FillCircle(c + 11, c, 4.5f, p.eye);
  r.FillRoundRect(c - 34, c - 22, 68, 8, 4, p.band);
  r.FillPolygon({{c, c - 30}, {c + 7, c - 18}, {c, c - 8}, {c - 7, c - 18}}, p.trim);  // crest
}

// Heights are fractions of the width as well, which fits only because the body's world size is
// square. A change to its proportions in PartSize needs separate height factors here.
void DrawBody(Raster& r, const Palette& p) {
  const float w = static_cast<float>(r.Width());
  r.FillRoundRect(w * 0.12f, w * 0.08f, w * 0.76f, w * 0.86f, w * 0.2f, p.clothDark);
  r.FillRoundRect(w * 0.16f, w * 0.1f, w * 0.68f, w * 0.8f, w * 0.18f, p.cloth);
  r.FillPolygon({{w * 0.5f, w * 0.1f}, {w * 0.62f, w * 0.1f}, {w * 0.5f, w * 0.36f}}, p.clothDark);
  r.FillRoundRect(w * 0.14f, w * 0.56f, w * 0.72f, w * 0.1f, w * 0.03f, p.belt);
  r.StrokeLine(w * 0.26f, w * 0.16f, w * 0.72f, w * 0.56f, w * 0.07f, p.trim);  // sash
  // The belt runs from 0.56 to 0.66 of the width, so 0.61 puts the buckle on its middle.
  r.FillCircle(w * 0.5f, w * 0.61f, w * 0.06f, p.trim);                          // buckle
}

void DrawHand(Raster& r, const Palette& p) {
  const float c = r.Width() * 0.5f;
  r.FillCircle(c, c, c * 0.9f, p.clothDark);
  r.FillCircle(c, c, c * 0.7f, p.cloth);
  r.FillRoundRect(c * 0.3f, c * 0.75f, c * 1.4f, c * 0.5f, c * 0.2f, p.band);
  // The ring covers exactly the dark border left between the two discs. Scaling the trim's own
  // alpha keeps a clear trim clear.
  r.FillRing(c, c, c * 0.7f, c * 0.9f, p.trim.WithAlpha(p.trim.a * 0.8f));  // cuff
}

// Unlike the hand and the body, the foot is not square, so across and down are scaled separately.
void DrawFoot(Raster& r, const Palette& p) {
  const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
  r.FillRoundRect(w * 0.05f, h * 0.1f, w * 0.9f, h * 0.8f, h * 0.4f, p.clothDark);
  r.FillRoundRect(w * 0.12f, h * 0.2f, w * 0.76f, h * 0.45f, h * 0.22f, p.cloth);
  r.FillRoundRect(w * 0.62f, h * 0.25f, w * 0.26f, h * 0.5f, h * 0.2f, p.trim);  // toe cap
}

}  // namespace

const eng::Sprite* ThrowArt::StarSkin(eng::Scene& scene, int index) {
  const int i = Clamp(index);
  // A tip at 0.47 of the width stops short of the raster's edge at 0.5, about 3 pixels in from it,
  // which leaves room for the smoothed edge.
  return RegisterLazy(scene, "star" + std::to_string(i), kPx, kStarSize, kStarSize,
                      [i](Raster& r) { DrawStar(r, i, 0.47f); });
}

eng::Gradient ThrowArt::TailGradient(int index) {
  const TailColours& t = kTails[Clamp(index)];
  eng::Gradient g;
  g.Add(0, t.head.WithAlpha(0.95f));
  g.Add(0.4f, t.mid.WithAlpha(0.6f));
  // The last stop keeps the middle colour and drops only its alpha, so the tail fades out without
  // changing towards another hue.
  g.Add(1, t.mid.WithAlpha(0));
  return g;
}

namespace {

// A comet: the tail's colours along a tapering streak, within the square (x, y, size).
void DrawComet(Raster& r, int index, float x0, float y0, float size) {
  const eng::Gradient g = ThrowArt::TailGradient(index);
  for (int k = 0; k < 12; ++k) {
    const float t = k / 11.0f;
    // For a 96-pixel icon the circles run from (74.9, 28.8) with radius 15.4 down to (17.3, 67.2)
    // with radius 4.8. Centres about 6 pixels apart make them overlap into one streak.
    const float x = x0 + size * (0.78f - 0.6f * t), y = y0 + size * (0.3f + 0.4f * t);
    // The alpha set here goes from 1 to 0.3 and stands in for the gradient's own, which reaches 0
    // and would leave the streak's end unseen.
    r.FillCircle(x, y, size * (0.16f - 0.11f * t), g.Evaluate(t).WithAlpha(1 - 0.7f * t));
  }
  r.FillCircle(x0 + size * 0.78f, y0 + size * 0.3f, size * 0.09f, Color{1, 1, 1, 1});
}

// The rounded cell of the collection grid.
void DrawTile(Raster& r) {
  // The tile covers nearly the whole raster, so callers paint it before the picture. The smaller
  // inner rectangle leaves a border of 0.035 of the width, 4.5 pixels at 128.
  const float w = static_cast<float>(r.Width());
  r.FillRoundRect(0, 0, w, w, w * 0.18f, Color::Rgba8(118, 108, 196));
  r.FillRoundRect(w * 0.035f, w * 0.035f, w * 0.93f, w * 0.93f, w * 0.15f, Color::Rgba8(52, 46, 96));
  r.Glow(w * 0.5f, w * 0.45f, w * 0.42f, Color::Rgba8(150, 140, 230, 90));
}

// The trail's colours as a band, head on the right, fading to the left.
void DrawSwatch(Raster& r, int index, float x, float y, float w, float h) {
  const eng::Gradient g = ThrowArt::TailGradient(index);
  constexpr int kSteps = 24;
  for (int k = 0; k < kSteps; ++k) {
    // Dividing by kSteps - 1 makes the last circle land on t = 1, the left end. The first is
    // centred on the right end, so the band sticks out past x + w by half its height.
    const float t = static_cast<float>(k) / (kSteps - 1);
    const float cx = x + w * (1 - t);
    r.FillCircle(cx, y + h * 0.5f, h * 0.5f * (1 - 0.55f * t), g.Evaluate(t).WithAlpha(std::max(0.25f, 1 - 0.75f * t)));
  }
}

}  // namespace

// A comet: the tail's colours along a tapering streak.
const eng::Sprite* ThrowArt::TailIcon(eng::Scene& scene, int index, float worldSize) {
  const int i = Clamp(index);
  Raster r(kPx, kPx);
  DrawComet(r, i, 0, 0, kPx);
  return Register(scene, r, "tail" + std::to_string(i), worldSize, worldSize);
}

const eng::Sprite* ThrowArt::StarTile(eng::Scene& scene, int index, float worldSize) {
  const int i = Clamp(index);
  return RegisterLazy(scene, "starTile" + std::to_string(i), kTilePx, worldSize, worldSize, [i](Raster& r) {
    DrawTile(r);
    DrawStar(r, i, 0.33f);
  });
}

const eng::Sprite* ThrowArt::TailTile(eng::Scene& scene, int index, float worldSize) {
  const int i = Clamp(index);
  return RegisterLazy(scene, "tailTile" + std::to_string(i), kTilePx, worldSize, worldSize, [i](Raster& r) {
    DrawTile(r);
    const float w = kTilePx;
    // The comet's square ends at 0.08 + 0.62 = 0.7 of the tile, where the swatch begins, so the
    // two stack without overlapping.
    DrawComet(r, i, w * 0.2f, w * 0.08f, w * 0.62f);
    DrawSwatch(r, i, w * 0.2f, w * 0.7f, w * 0.6f, w * 0.13f);
  });
}

eng::Vec2 ThrowArt::PartSize(Part part) {
  switch (part) {
    case Part::Head: return {0.95f, 0.95f};
    case Part::Body: return {1.0f, 1.0f};
    case Part::LeftHand:
    case Part::RightHand: return {0.34f, 0.34f};
    case Part::LeftFoot:
    case Part::RightFoot: return {0.42f, 0.26f};
  }
  // Reached only by a value outside the enum; without it the function would run off its end
  // without a result.
  return {1, 1};
}

eng::Vec2 ThrowArt::PartOffset(Part part) {
  switch (part) {
    // World y grows upwards, the opposite of the raster's: the head is positive and the feet
    // negative.
    case Part::Head: return {0, 0.82f};
    case Part::Body: return {0, 0};
    case Part::LeftHand: return {-0.56f, 0.02f};
    case Part::RightHand: return {0.56f, 0.06f};
    case Part::LeftFoot: return {-0.26f, -0.6f};
    case Part::RightFoot: return {0.26f, -0.6f};
  }
  return {0, 0};
}

const eng::Sprite* ThrowArt::NinjaPart(eng::Scene& scene, Part part, bool alternative) {
  const Palette& p = alternative ? kAlternative : kNinja;
  const eng::Vec2 size = PartSize(part);
  const int w = 96;
  // The height follows the part's world proportions so that the drawing is not stretched: a foot
  // gets 96 * 0.26 / 0.42 = 59.4, rounded to 59.
  const int h = std::max(8, static_cast<int>(std::lround(w * size.y / size.x)));
  Raster r(w, h);
  switch (part) {
    case Part::Head: DrawHead(r, p); break;
    case Part::Body: DrawBody(r, p); break;
    case Part::LeftHand:
    case Part::RightHand: DrawHand(r, p); break;
    case Part::LeftFoot:
    case Part::RightFoot: DrawFoot(r, p); break;
  }
  // The name holds the enum's number, so the left hand is ninja2 or ninjaAlt2, and reordering Part
  // would rename the sprites.
  const std::string name = std::string(alternative ? "ninjaAlt" : "ninja") + std::to_string(static_cast<int>(part));
  return Register(scene, r, name, size.x, size.y);
}

const eng::Sprite* ThrowArt::ThrowArrow(eng::Scene& scene, float worldSize, bool right) {
  Raster r(64, 64);
  // The sign mirrors the arrow about x = 32: its tip is at 44 for right and at 20 for left.
  const float d = right ? 1.0f : -1.0f;
  const Color c{1, 1, 1, 1};
  r.StrokeLine(32 - 10 * d, 14, 32 + 12 * d, 32, 7, c);
  r.StrokeLine(32 + 12 * d, 32, 32 - 10 * d, 50, 7, c);
  return Register(scene, r, right ? "throwArrowRight" : "throwArrowLeft", worldSize, worldSize);
}

}  // namespace sw
