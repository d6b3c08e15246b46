#pragma once
// A small RGBA canvas for making the game's sprites at start-up: anti-aliased shapes,
// gradients and outlines, composited "over" what is already drawn. The shapes are kept in
// order and drawn when the pixels are first needed, so building a scene costs little and its
// pictures can be drawn later, a few at a time (a browser's page must not stall for the lot).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "platform/Math.h"

namespace sw {

class Raster {
 public:
  Raster(int width, int height);
  int Width() const { return w_; }
  int Height() const { return h_; }

  // Coordinates are pixels, origin top-left, y down; shapes are anti-aliased by 4x4 sampling.
  void FillCircle(float cx, float cy, float r, eng::Color c);
  void FillRing(float cx, float cy, float inner, float outer, eng::Color c);
  void FillRoundRect(float x, float y, float w, float h, float radius, eng::Color c);
  void FillPolygon(const std::vector<eng::Vec2>& points, eng::Color c);
  // Regular star with `points` tips around (cx, cy), first tip pointing up.
  void FillStar(float cx, float cy, float outer, float inner, int points, eng::Color c, float rotationDeg = 0);
  void StrokeLine(float x0, float y0, float x1, float y1, float width, eng::Color c);
  // Vertical gradient over the whole raster, replacing what is there.
  void VerticalGradient(eng::Color top, eng::Color bottom);
  // Radial glow: colour at the centre fading to transparent at radius.
  void Glow(float cx, float cy, float radius, eng::Color c);
  // Composites colour c at coverage 0..1 onto one pixel (the shapes before it drawn first).
  void Blend(int x, int y, eng::Color c, float coverage);
  eng::Color Get(int x, int y) const;
  // Draws the kept shapes now: a raster that several pictures start from is drawn once, and
  // its copies start from its pixels.
  void Draw() const;

  // The finished sprite, covering worldWidth x worldHeight world units at scale 1. Its pixels
  // are drawn when it is first shown, or by the scene ahead of that (Scene::DrawSprites).
  eng::Sprite ToSprite(std::string name, float worldWidth, float worldHeight) const;
  // A w x h sprite whose pixels `draw` makes on a fresh raster the first time it is shown:
  // for pictures that many sessions never look at.
  static eng::Sprite Lazy(std::string name, int w, int h, float worldWidth, float worldHeight,
                          std::function<void(Raster&)> draw);

 private:
  // Coverage by kSub x kSub samples a pixel. For a convex shape a pixel whose four corners
  // are inside is wholly inside, so only pixels on the edge are sampled.
  template <typename Inside>
  void Cover(float x0, float y0, float x1, float y1, eng::Color c, Inside inside, bool convex = false);
  // The same with a test of its own for "the pixel square at (x, y) is wholly inside".
  template <typename Inside, typename Solid>
  void CoverWith(float x0, float y0, float x1, float y1, eng::Color c, Inside inside, Solid solid);

  // Coverage of a polygon: the same tests as Cover with InPolygon, but the edges' crossings of
  // each row of samples (and of pixel corners) are found once per row, not at every sample.
  void CoverPolygon(const std::vector<eng::Vec2>& p, eng::Color c, bool convex);

  // Keeps a shape for later, unless the kept shapes are being drawn now; true when kept.
  bool Keep(std::function<void(Raster&)> shape);
  // Blend for the shapes themselves, which are drawn in order already.
  void Put(int x, int y, eng::Color c, float coverage);
  std::vector<uint32_t> Packed() const;

  // Sizes the pixels when first drawn on, and makes them this raster's own before a write.
  void Own() const;

  int w_, h_;
  // Straight alpha, 0..1. Copies of a drawn raster (the side buttons all start from one disc)
  // share its pixels until one of them draws: most are never drawn in a session.
  mutable std::shared_ptr<std::vector<float>> rgba_;
  mutable float* px_ = nullptr;  // rgba_'s first value
  mutable std::vector<std::function<void(Raster&)>> shapes_;
  mutable bool drawing_ = false;
};

}  // namespace sw
