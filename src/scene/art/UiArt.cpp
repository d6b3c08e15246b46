/*
 * Draws the interface's icons, buttons, edge glow and panel, and registers them with the scene
 * under fixed names. Icons are laid out through Pen on a grid that does not depend on the pixel
 * size. Many begin as a copy of one shared disc, the play button makes a disc in its own colours,
 * and the heart, coin and arrows start from an empty raster. Shapes are layered in call order, so
 * later ones cover earlier ones.
 */
#include "scene/art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/art/Raster.h"

namespace sw {

namespace {
constexpr int kIconPixels = 160;
constexpr float kPi = 3.14159265f;
constexpr eng::Color kDisc = Palette::kDisc;
constexpr eng::Color kDiscRim = Palette::kDiscRim;
constexpr eng::Color kIcon = Palette::kIcon;
constexpr eng::Color kAccent = eng::Color::Rgba8(255, 92, 120);
constexpr eng::Color kGold = Palette::kGold;
constexpr eng::Color kGoldDark = eng::Color::Rgba8(212, 140, 28);

// Icons are designed on a 100 x 100 grid and scaled to the raster.
class Pen {
 public:
  // One grid unit is 1.6 pixels on a 160-pixel raster. The scale comes from the width alone, so
  // the grid fits square rasters, and the raster must outlive the pen that refers to it.
  explicit Pen(Raster& r) : r_(r), k_(static_cast<float>(r.Width()) / 100.0f) {}
  void Circle(float x, float y, float rad, eng::Color c) { r_.FillCircle(x * k_, y * k_, rad * k_, c); }
  void Ring(float x, float y, float in, float out, eng::Color c) { r_.FillRing(x * k_, y * k_, in * k_, out * k_, c); }
  void Box(float x, float y, float w, float h, float rad, eng::Color c) {
    r_.FillRoundRect(x * k_, y * k_, w * k_, h * k_, rad * k_, c);
  }
  void Line(float x0, float y0, float x1, float y1, float w, eng::Color c) {
    r_.StrokeLine(x0 * k_, y0 * k_, x1 * k_, y1 * k_, w * k_, c);
  }
  void Poly(std::initializer_list<eng::Vec2> pts, eng::Color c) {
    std::vector<eng::Vec2> scaled;
    for (eng::Vec2 p : pts) scaled.push_back(p * k_);
    r_.FillPolygon(scaled, c);
  }
  // Arc from a0 to a1 degrees (counter-clockwise on screen, 0 = right).
  void Arc(float x, float y, float rad, float a0, float a1, float w, eng::Color c) {
    constexpr int kSteps = 16;
    // Sixteen straight strokes stand in for the curve, each starting where the one before ended.
    // An arc from -50 to 50 degrees turns 6.25 degrees a stroke.
    for (int i = 0; i < kSteps; ++i) {
      const float t0 = (a0 + (a1 - a0) * static_cast<float>(i) / kSteps) * kPi / 180.0f;
      const float t1 = (a0 + (a1 - a0) * static_cast<float>(i + 1) / kSteps) * kPi / 180.0f;
      // The sine is subtracted because raster y grows downwards; that is what makes growing angles
      // turn counter-clockwise.
      Line(x + rad * std::cos(t0), y - rad * std::sin(t0), x + rad * std::cos(t1), y - rad * std::sin(t1), w, c);
    }
  }

 private:
  Raster& r_;
  float k_;
};

Raster DiscButton(eng::Color fill, eng::Color rim) {
  Raster r(kIconPixels, kIconPixels);
  Pen p(r);
  // The shadow has the rim's radius but sits 2 units lower, so only a crescent shows below. Its
  // bottom edge, 52 + 47 = 99, still fits the grid.
  p.Circle(50, 52, 47, eng::Color::Rgba8(0, 0, 0, 90));  // soft drop shadow
  p.Circle(50, 50, 47, rim);
  p.Circle(50, 50, 42, fill);
  return r;
}

// The side buttons' plain disc, drawn once: every side button paints its icon on a copy.
// It is a constant of the art, the same for every scene.
Raster SideDisc() {
  static const Raster disc = [] {
    Raster r = DiscButton(kDisc, kDiscRim);
    // Drawing before the copies are made gives them finished pixels to share; otherwise each copy
    // would carry the disc's shapes and draw them again.
    r.Draw();
    return r;
  }();
  // Returned by value, so what a caller paints goes on its own raster and the shared disc stays
  // plain.
  return disc;
}

const eng::Sprite* Register(eng::Scene& scene, const Raster& r, std::string name, float w, float h) {
  return scene.AddSprite(r.ToSprite(std::move(name), w, h));
}

void DrawSpeaker(Pen& p) {
  p.Box(26, 41, 14, 18, 2, kIcon);
  p.Poly({{38, 41}, {54, 28}, {54, 72}, {38, 59}}, kIcon);
}
}  // namespace

const eng::Sprite* UiArt::PlayButton(eng::Scene& scene, float worldSize) {
  Raster r = DiscButton(kAccent, eng::Color::Rgba8(255, 214, 224));
  Pen p(r);
  p.Ring(50, 50, 34, 37, eng::Color::Rgba8(255, 255, 255, 90));
  // The corners' average x is 50.3, which makes the triangle look centred although its box is
  // shifted to the right.
  p.Poly({{40, 31}, {71, 50}, {40, 69}}, kIcon);
  return Register(scene, r, "ui_play", worldSize, worldSize);
}

const eng::Sprite* UiArt::SpeakerOn(eng::Scene& scene) {
  Raster r = SideDisc();
  Pen p(r);
  DrawSpeaker(p);
  p.Arc(56, 50, 9, -50, 50, 5, kIcon);
  p.Arc(56, 50, 19, -50, 50, 5, kIcon);
  return Register(scene, r, "ui_sound_on", kSideButtonSize, kSideButtonSize);
}

const eng::Sprite* UiArt::SpeakerOff(eng::Scene& scene) {
  Raster r = SideDisc();
  Pen p(r);
  DrawSpeaker(p);
  p.Line(62, 38, 78, 62, 6, kAccent);
  p.Line(78, 38, 62, 62, 6, kAccent);
  return Register(scene, r, "ui_sound_off", kSideButtonSize, kSideButtonSize);
}

const eng::Sprite* UiArt::Trophy(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  // The handles are half circles opening towards the cup. They come first so that the cup's box
  // and circle cover their inner ends.
  p.Arc(34, 38, 9, 90, 270, 5, kGold);
  p.Arc(66, 38, 9, -90, 90, 5, kGold);
  p.Box(33, 26, 34, 14, 3, kGold);
  p.Circle(50, 40, 17, kGold);
  p.Box(46, 54, 8, 12, 1, kGoldDark);
  p.Box(36, 65, 28, 8, 3, kGold);
  return Register(scene, r, "ui_trophy", worldSize, worldSize);
}

const eng::Sprite* UiArt::Podium(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Box(23, 50, 17, 24, 2, kIcon);
  // All three steps end at y = 74 whatever their height, here 34 + 40, and so stand level on the
  // line below.
  p.Box(41.5f, 34, 17, 40, 2, kGold);
  p.Box(60, 58, 17, 16, 2, kIcon);
  p.Line(22, 76, 78, 76, 3, kIcon);
  return Register(scene, r, "ui_podium", worldSize, worldSize);
}

const eng::Sprite* UiArt::PauseIcon(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Box(33, 30, 12, 40, 3, kIcon);
  p.Box(55, 30, 12, 40, 3, kIcon);
  return Register(scene, r, "ui_pause", worldSize, worldSize);
}

const eng::Sprite* UiArt::Gear(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    // The teeth start at 18, inside the ring's outer radius of 23, so no gap shows where they join
    // it.
    p.Line(50 + 18 * std::cos(a), 50 + 18 * std::sin(a), 50 + 30 * std::cos(a), 50 + 30 * std::sin(a), 11, kIcon);
  }
  p.Ring(50, 50, 9, 23, kIcon);
  return Register(scene, r, "ui_gear", worldSize, worldSize);
}

const eng::Sprite* UiArt::EdgeGlow(eng::Scene& scene, float worldWidth, float worldHeight) {
  constexpr int kW = 64;
  constexpr int kH = 128;
  constexpr float kBand = kW * 0.12f;
  Raster r(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // This is the distance in pixels to the nearest edge, 0 on the border itself.
      const float d = static_cast<float>(std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y)));
      const float a = std::max(0.0f, 1.0f - d / kBand);
      // Squaring makes the glow fall off faster inwards: 4 pixels in, a is 1 - 4 / 7.68 = 0.48 and
      // the coverage 0.23. From 8 pixels in, nothing is drawn.
      if (a > 0) r.Blend(x, y, eng::Color{1, 1, 1, 1}, a * a);
    }
  }
  return Register(scene, r, "ui_edge_glow", worldWidth, worldHeight);
}

const eng::Sprite* UiArt::Share(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Line(64, 32, 36, 50, 5, kIcon);
  p.Line(36, 50, 64, 68, 5, kIcon);
  p.Circle(64, 32, 9, kIcon);
  p.Circle(36, 50, 9, kIcon);
  p.Circle(64, 68, 9, kIcon);
  return Register(scene, r, "ui_share", worldSize, worldSize);
}

const eng::Sprite* UiArt::Chest(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  const eng::Color wood = eng::Color::Rgba8(186, 110, 58);
  p.Box(24, 30, 52, 20, 9, wood);
  p.Box(24, 46, 52, 28, 3, eng::Color::Rgba8(160, 90, 44));
  // The lid and the box overlap between 46 and 50, and the gold band covers that join.
  p.Line(24, 48, 76, 48, 4, kGold);
  p.Box(45, 42, 10, 14, 2, kGold);
  p.Circle(50, 48, 2.2f, kGoldDark);
  return Register(scene, r, "ui_chest", worldSize, worldSize);
}

const eng::Sprite* UiArt::Video(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Box(22, 35, 38, 30, 6, kIcon);
  p.Poly({{60, 46}, {78, 35}, {78, 65}, {60, 54}}, kIcon);
  // Painted in the disc's own colour, the triangle looks like a hole cut through the camera.
  p.Poly({{36, 42}, {48, 50}, {36, 58}}, kDisc);
  return Register(scene, r, "ui_video", worldSize, worldSize);
}

const eng::Sprite* UiArt::VkIcon(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Box(24, 24, 52, 52, 12, eng::Color::Rgba8(76, 117, 163));
  p.Line(31, 40, 39, 61, 6, kIcon);
  p.Line(39, 61, 47, 40, 6, kIcon);
  p.Line(55, 33, 55, 61, 6, kIcon);
  p.Line(56, 51, 68, 40, 6, kIcon);
  p.Line(59, 49, 69, 61, 6, kIcon);
  return Register(scene, r, "ui_vk", worldSize, worldSize);
}

const eng::Sprite* UiArt::FacebookIcon(eng::Scene& scene, float worldSize) {
  Raster r = SideDisc();
  Pen p(r);
  p.Box(24, 24, 52, 52, 12, eng::Color::Rgba8(59, 89, 152));
  p.Line(54, 42, 54, 74, 8, kIcon);
  // The quarter arc runs from (64, 32) to (54, 42), joining the start of the top stroke to the
  // head of the stem.
  p.Arc(64, 42, 10, 90, 180, 8, kIcon);
  p.Line(64, 32, 68, 32, 8, kIcon);
  p.Line(44, 50, 65, 50, 7, kIcon);
  return Register(scene, r, "ui_facebook", worldSize, worldSize);
}

const eng::Sprite* UiArt::Heart(eng::Scene& scene, float worldSize) {
  Raster r(kIconPixels, kIconPixels);
  Pen p(r);
  const eng::Color red = eng::Color::Rgba8(232, 44, 70);
  p.Circle(32, 36, 21, red);
  p.Circle(68, 36, 21, red);
  // The top corners lie almost on the circles' outer edges at that height, 13 against 12.6, so the
  // sides run on from the lobes without a step.
  p.Poly({{13, 44}, {87, 44}, {50, 86}}, red);
  p.Circle(30, 30, 7, eng::Color::Rgba8(255, 255, 255, 110));  // highlight
  return Register(scene, r, "ui_heart", worldSize, worldSize);
}

const eng::Sprite* UiArt::Coin(eng::Scene& scene, float worldSize) {
  // Several screens show the coin at different sizes from the same pixels.
  if (const eng::Sprite* drawn = scene.FindSprite("ui_coin"); drawn && !drawn->drawOnFirstUse) {
    // Only the world size changes; the copy keeps the name and pixels of the coin found. A coin
    // still waiting for its first drawing is not copied, and the shapes are laid out again below.
    eng::Sprite copy = *drawn;
    copy.size = {worldSize, worldSize};
    return scene.AddSprite(std::move(copy));
  }
  Raster r(kIconPixels, kIconPixels);
  Pen p(r);
  p.Circle(50, 50, 46, kGoldDark);
  p.Circle(50, 48, 42, kGold);
  p.Ring(50, 48, 28, 33, kGoldDark);
  p.Box(45, 34, 10, 28, 4, kGoldDark);
  return Register(scene, r, "ui_coin", worldSize, worldSize);
}

const eng::Sprite* UiArt::Arrow(eng::Scene& scene, float worldSize, bool right) {
  Raster r(kIconPixels, kIconPixels);
  Pen p(r);
  const float s = right ? -1.0f : 1.0f;
  // Mirrors x about the centre when s is -1: the tip at 14 moves to 86.
  auto x = [s](float v) { return 50 + s * (v - 50); };
  p.Poly({{x(14), 50}, {x(50), 20}, {x(50), 80}}, kLabel);
  // A box is placed by its left edge, so the mirrored shaft needs its own start: 46..86 becomes
  // 14..54.
  p.Box(right ? 14 : 46, 39, 40, 22, 5, kLabel);
  return Register(scene, r, right ? "ui_arrow_right" : "ui_arrow_left", worldSize, worldSize);
}

const eng::Sprite* UiArt::Panel(eng::Scene& scene, float worldWidth, float worldHeight) {
  const int w = 260;
  // The raster keeps the panel's world proportions, so the corners stay round: a 4 x 3 panel gets
  // 195 rows. The width must not be zero, and a fraction of a row is dropped.
  const int h = static_cast<int>(static_cast<float>(w) * worldHeight / worldWidth);
  // The pause card and the services' screens: none is up when the game starts.
  return scene.AddSprite(Raster::Lazy("ui_panel", w, h, worldWidth, worldHeight, [w, h](Raster& r) {
    r.FillRoundRect(0, 0, static_cast<float>(w), static_cast<float>(h), 22, kDiscRim);
    r.FillRoundRect(5, 5, static_cast<float>(w - 10), static_cast<float>(h - 10), 18, eng::Color::Rgba8(36, 32, 66));
  }));
}

}  // namespace sw
