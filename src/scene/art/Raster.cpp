/*
 * Draws anti-aliased shapes into a float RGBA buffer and packs it into sprite pixels. A shape
 * method called from outside is only recorded: Keep queues it, and Draw replays the queue in order
 * once Get, Packed or Blend needs pixels. During the replay drawing_ is set, so the same method
 * runs past Keep and does the work. Most shapes estimate per pixel how much they cover and pass
 * that to Put, which blends. Buffers may be shared between rasters, so Own must run before
 * writing.
 */
#include "scene/art/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {
constexpr int kSub = 4;  // samples per axis per pixel

// Even-odd rule: counts the edges that cross the point's row to its right. Comparing with > at
// both ends counts a vertex shared by two edges once, and it rules out horizontal edges, so the
// division never meets a zero height.
bool InPolygon(const std::vector<eng::Vec2>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}

struct Box {
  float x0, y0, x1, y1;
};

// Bounding box of a non-empty point list.
Box BoundsOf(const std::vector<eng::Vec2>& points) {
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const auto& p : points) {
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Every turn the same way (a star, say, is not).
bool Convex(const std::vector<eng::Vec2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const eng::Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Three points in a line do not turn, so they neither set nor contradict the direction.
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Inside or on a convex quadrilateral of either winding.
bool InConvex(const std::array<eng::Vec2, 4>& q, float x, float y) {
  int sign = 0;
  for (size_t i = 0; i < 4; ++i) {
    const eng::Vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    // A point on an edge's line sides with neither direction, which is how the border counts as
    // inside.
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Projects the point on the line and clamps t to the segment, so beyond an end the distance is to
// that end point; this gives StrokeLine its round caps. A segment of no length is treated as a
// point.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}
}  // namespace

Raster::Raster(int width, int height) : w_(std::max(0, width)), h_(std::max(0, height)) {}

// True means the shape was queued and the caller must return; false means a replay is under way
// and the caller must draw now. The closures run later, so they capture their arguments by value,
// polygon points included.
bool Raster::Keep(std::function<void(Raster&)> shape) {
  if (drawing_) return false;
  shapes_.push_back(std::move(shape));
  return true;
}

// Gives this raster a buffer nobody else holds: a transparent one if there is none yet, a copy if
// it is shared. px_ is refreshed at the end because either case moves the data.
void Raster::Own() const {
  if (!rgba_) {
    rgba_ = std::make_shared<std::vector<float>>(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0.0f);
  } else if (rgba_.use_count() > 1) {
    rgba_ = std::make_shared<std::vector<float>>(*rgba_);
  }
  px_ = rgba_->data();
}

void Raster::Draw() const {
  // Even a raster with no shapes needs a buffer, since Get and Packed read through px_ right after
  // this call.
  if (!rgba_) Own();
  if (shapes_.empty() || drawing_) return;
  Own();
  // The shapes draw on this raster's pixels: the const is the picture's, not the buffer's.
  auto* self = const_cast<Raster*>(this);
  // The queue is emptied before the replay, so each shape is drawn once and a later Draw finds
  // only what was added since.
  std::vector<std::function<void(Raster&)>> shapes;
  shapes.swap(shapes_);
  drawing_ = true;
  for (const auto& shape : shapes) shape(*self);
  drawing_ = false;
}

void Raster::Blend(int x, int y, eng::Color c, float coverage) {
  // Blend is not queued itself, so shapes recorded earlier must be drawn first or they would end
  // up on top of it.
  if (!drawing_) {
    Draw();
    Own();
  }
  Put(x, y, c, coverage);
}

void Raster::Put(int x, int y, eng::Color c, float coverage) {
  // Clipping happens here, so callers may pass pixels outside the raster.
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  float* d = &px_[static_cast<size_t>((y * w_ + x) * 4)];
  const float sa = c.a * std::min(coverage, 1.0f);
  if (sa == 1.0f) {  // what the formula gives for an opaque cover, without the divisions
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = 1.0f;
    return;
  }
  const float da = d[3];
  // Source-over with colours not multiplied by alpha. Half-opaque over half-opaque gives oa = 0.5
  // + 0.5 * 0.5 = 0.75, and the new colour weighs 0.5 / 0.75, two thirds, against one third for
  // the old. Dividing by oa is why a zero result returns first.
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  d[0] = (c.r * sa + d[0] * da * (1 - sa)) / oa;
  d[1] = (c.g * sa + d[1] * da * (1 - sa)) / oa;
  d[2] = (c.b * sa + d[2] * da * (1 - sa)) / oa;
  d[3] = oa;
}

// Precondition: x and y lie inside the raster, as the index is used as it is.
eng::Color Raster::Get(int x, int y) const {
  Draw();
  const float* d = &px_[static_cast<size_t>((y * w_ + x) * 4)];
  return {d[0], d[1], d[2], d[3]};
}

namespace {

// Colour channel to 8 bits, rounding half up: the same bytes as lround on [0, 255] without
// its library call, which the start-up spends thousands of pixels a sprite on.
// Written with min/max so the conversion loop is vectorised.
uint8_t Byte(float v) {
  v = std::min(std::max(v, 0.0f), 1.0f);
  return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

// Set convex only for a shape that really is: then four inside corners prove the whole pixel
// inside. FillRing leaves it off, because a pixel's corners can all lie on the ring while its
// middle is in the hole.
template <typename Inside>
void Raster::Cover(float x0, float y0, float x1, float y1, eng::Color c, Inside inside, bool convex) {
  CoverWith(x0, y0, x1, y1, c, inside, [&](float fx, float fy) {
    return convex && inside(fx, fy) && inside(fx + 1, fy) && inside(fx, fy + 1) && inside(fx + 1, fy + 1);
  });
}

template <typename Inside, typename Solid>
void Raster::CoverWith(float x0, float y0, float x1, float y1, eng::Color c, Inside inside, Solid solid) {
  // Rounding outwards keeps pixels that are only partly covered, and the limits cut the box to the
  // raster, so a shape wholly outside loops over nothing.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)));
  const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      // A shortcut past the 16 samples. It may answer false for a full pixel at the cost of time
      // only, but a wrong true would harden an edge.
      if (solid(fx, fy)) {
        Put(x, y, c, 1.0f);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes; 4 hits of 16
          // give a coverage of 0.25.
          if (inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub)) ++hits;
        }
      }
      Put(x, y, c, static_cast<float>(hits) / (kSub * kSub));
    }
  }
}

void Raster::FillCircle(float cx, float cy, float r, eng::Color c) {
  if (Keep([=](Raster& self) { self.FillCircle(cx, cy, r, c); })) return;
  Cover(cx - r, cy - r, cx + r, cy + r, c, [&](float x, float y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  }, true);
}

void Raster::FillRing(float cx, float cy, float inner, float outer, eng::Color c) {
  if (Keep([=](Raster& self) { self.FillRing(cx, cy, inner, outer, c); })) return;
  Cover(cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float x, float y) {
    const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 <= outer * outer && d2 >= inner * inner;
  });
}

void Raster::FillRoundRect(float x, float y, float w, float h, float radius, eng::Color c) {
  if (Keep([=](Raster& self) { self.FillRoundRect(x, y, w, h, radius, c); })) return;
  // Keeps the limits of the clamps below in order, as std::clamp requires: a 10 by 4 rect asked
  // for radius 5 gets 2.
  radius = std::min({radius, w / 2, h / 2});
  const auto inside = [&](float px, float py) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // The nearest point of the rect shrunk by the radius; only near a corner can it be farther
    // away than the radius. With a rect from 0 to 20 and radius 5, (1, 1) goes to (5, 5), squared
    // distance 32 against 25, so it is outside, while (1, 10) goes to (5, 10), 16, and is inside.
    const float qx = std::clamp(px, x + radius, x + w - radius);
    const float qy = std::clamp(py, y + radius, y + h - radius);
    return (px - qx) * (px - qx) + (py - qy) * (py - qy) <= radius * radius;
  };
  // The two bands of the cross away from the rounded corners are inside without a test;
  // elsewhere a convex shape is wholly over a pixel whose corners are all inside.
  CoverWith(x, y, x + w, y + h, c, inside, [&](float fx, float fy) {
    const bool tall = fx >= x + radius && fx + 1 <= x + w - radius && fy >= y && fy + 1 <= y + h;
    const bool wide = fx >= x && fx + 1 <= x + w && fy >= y + radius && fy + 1 <= y + h - radius;
    if (tall || wide) return true;
    return inside(fx, fy) && inside(fx + 1, fy) && inside(fx, fy + 1) && inside(fx + 1, fy + 1);
  });
}

void Raster::FillPolygon(const std::vector<eng::Vec2>& points, eng::Color c) {
  if (Keep([=](Raster& self) { self.FillPolygon(points, c); })) return;
  // Also protects the code below, which reads the first point and the last index without checking
  // for an empty list.
  if (points.size() < 3) return;
  CoverPolygon(points, c, Convex(points));
}

namespace {
// Where the polygon's edges cross the row at height y, by the same expression as InPolygon.
void Crossings(const std::vector<eng::Vec2>& p, float y, std::vector<float>& out) {
  // Clearing keeps the capacity, so the lists CoverPolygon reserves are reused from row to row.
  out.clear();
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y)) out.push_back((p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x);
  }
}

// A point on a row is inside when an odd number of the row's crossings lie to its right.
bool InsideRow(const std::vector<float>& crossings, float x) {
  // The crossings need no sorting, as only their number matters. With crossings at 2 and 8, x = 5
  // has one to its right and is inside; x = 1 has two and is outside.
  bool in = false;
  for (float xc : crossings) {
    if (x < xc) in = !in;
  }
  return in;
}
}  // namespace

// Does the work of CoverWith for polygons, but finds the edge crossings once per row instead of
// once per sample, so each test along the row only compares x values.
void Raster::CoverPolygon(const std::vector<eng::Vec2>& p, eng::Color c, bool convex) {
  const Box b = BoundsOf(p);
  const int ix0 = std::max(0, static_cast<int>(std::floor(b.x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(b.y0)));
  const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(b.x1)));
  const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(b.y1)));
  // Room for every edge on each row up front: one allocation per row list for the polygon.
  std::array<std::vector<float>, kSub> samples;
  std::vector<float> top, bottom;
  top.reserve(p.size());
  bottom.reserve(p.size());
  for (auto& row : samples) row.reserve(p.size());
  for (int y = iy0; y <= iy1; ++y) {
    const auto fy = static_cast<float>(y);
    // The pixel's upper corners lie on row fy and its lower ones on fy + 1; the four sample rows
    // lie between.
    Crossings(p, fy, top);
    Crossings(p, fy + 1, bottom);
    for (int sy = 0; sy < kSub; ++sy) Crossings(p, y + (sy + 0.5f) / kSub, samples[static_cast<size_t>(sy)]);
    for (int x = ix0; x <= ix1; ++x) {
      const auto fx = static_cast<float>(x);
      // Convex: a pixel whose four corners are inside is wholly inside.
      if (convex && InsideRow(top, fx) && InsideRow(top, fx + 1) && InsideRow(bottom, fx) && InsideRow(bottom, fx + 1)) {
        Put(x, y, c, 1.0f);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          if (InsideRow(samples[static_cast<size_t>(sy)], x + (sx + 0.5f) / kSub)) ++hits;
        }
      }
      Put(x, y, c, static_cast<float>(hits) / (kSub * kSub));
    }
  }
}

void Raster::FillStar(float cx, float cy, float outer, float inner, int points, eng::Color c, float rotationDeg) {
  if (Keep([=](Raster& self) { self.FillStar(cx, cy, outer, inner, points, c, rotationDeg); })) return;
  std::vector<eng::Vec2> poly;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    // Tips and inner corners alternate every 180 / points degrees, 36 for five points. As y grows
    // downwards, the -90 turns the first tip up.
    const float a = (rotationDeg - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * eng::kDeg2Rad;
    poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  // Too few points for kites, and a count of zero would break the divisions below. This runs
  // during a replay, so FillPolygon draws at once, or returns if there are fewer than three
  // vertices.
  if (points < 2 || poly.size() < 4) {
    FillPolygon(poly, c);
    return;
  }
  // A star is concave, but it is the union of one convex kite per tip (centre, inner corner,
  // tip, inner corner): a pixel whose corners all lie in the kite its centre points into is
  // wholly inside. Only the edge pixels are sampled.
  const int n = static_cast<int>(poly.size());
  std::vector<std::array<eng::Vec2, 4>> kites;
  for (int i = 0; i < n; i += 2) {
    // Even indices are tips, with an inner corner on either side; the modulo links the first tip
    // to the last corner, index 9 for five points.
    kites.push_back({eng::Vec2{cx, cy}, poly[static_cast<size_t>((i + n - 1) % n)], poly[static_cast<size_t>(i)],
                     poly[static_cast<size_t>((i + 1) % n)]});
  }
  // The kites are one shape turned about the centre, so testing the first answers for all.
  const bool kitesConvex = Convex({kites[0].begin(), kites[0].end()});
  const float firstTip = (rotationDeg - 90.0f) * eng::kDeg2Rad;
  const float perTip = 2.0f * 3.14159265f / static_cast<float>(points);
  const Box b = BoundsOf(poly);
  CoverWith(
      b.x0, b.y0, b.x1, b.y1, c, [&](float x, float y) { return InPolygon(poly, x, y); },
      [&](float fx, float fy) {
        if (!kitesConvex) return false;
        const float a = std::atan2(fy + 0.5f - cy, fx + 0.5f - cx) - firstTip;
        // Rounds the angle to the nearest tip. The remainder keeps its sign, hence the correction:
        // for five points without rotation, a pixel at -162 degrees is -72 from the first tip,
        // which gives -1 and then kite 4.
        int k = static_cast<int>(std::lround(a / perTip)) % points;
        if (k < 0) k += points;
        const auto& q = kites[static_cast<size_t>(k)];
        return InConvex(q, fx, fy) && InConvex(q, fx + 1, fy) && InConvex(q, fx, fy + 1) && InConvex(q, fx + 1, fy + 1);
      });
}

void Raster::StrokeLine(float x0, float y0, float x1, float y1, float width, eng::Color c) {
  if (Keep([=](Raster& self) { self.StrokeLine(x0, y0, x1, y1, width, c); })) return;
  const float hw = width / 2;
  Cover(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw, c,
        [&](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= hw; });
}

void Raster::VerticalGradient(eng::Color top, eng::Color bottom) {
  if (Keep([=](Raster& self) { self.VerticalGradient(top, bottom); })) return;
  for (int y = 0; y < h_; ++y) {
    // Dividing by h_ - 1 makes the last row exactly the bottom colour; a single row gets the top
    // one.
    const eng::Color c = eng::Color::Lerp(top, bottom, h_ > 1 ? static_cast<float>(y) / static_cast<float>(h_ - 1) : 0);
    for (int x = 0; x < w_; ++x) {
      float* d = &px_[static_cast<size_t>((y * w_ + x) * 4)];
      // Overwrites instead of blending, alpha included, so shapes recorded before the gradient
      // vanish and it belongs first.
      d[0] = c.r;
      d[1] = c.g;
      d[2] = c.b;
      d[3] = c.a;
    }
  }
}

void Raster::Glow(float cx, float cy, float radius, eng::Color c) {
  if (Keep([=](Raster& self) { self.Glow(cx, cy, radius, c); })) return;
  // Only pixels whose centre is nearer than radius are touched: visit just that box.
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 0.5f)));
  const int x1 = std::min(w_, static_cast<int>(std::ceil(cx + radius + 0.5f)));
  const int y1 = std::min(h_, static_cast<int>(std::ceil(cy + radius + 0.5f)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
      // Also covers a radius of zero, where the division below would fail.
      if (d >= radius) continue;
      const float t = 1 - d / radius;
      // Squaring makes the light drop quickly: halfway out it is a quarter of the colour's alpha,
      // and it reaches zero at the radius without a visible edge.
      Put(x, y, c, t * t);
    }
  }
}

eng::Sprite Raster::Lazy(std::string name, int w, int h, float worldWidth, float worldHeight,
                         std::function<void(Raster&)> draw) {
  eng::Sprite lazy;
  lazy.name = std::move(name);
  lazy.width = w;
  lazy.height = h;
  lazy.size = {worldWidth, worldHeight};
  lazy.drawnWhenShown = true;
  // Runs after this function has returned, so whatever draw refers to must still exist then. It
  // gets a raster of its own, and Packed replays what it recorded.
  lazy.drawOnFirstUse = [w, h, draw = std::move(draw)](eng::Sprite& sprite) {
    Raster r(w, h);
    draw(r);
    sprite.pixels = r.Packed();
  };
  return lazy;
}

eng::Sprite Raster::ToSprite(std::string name, float worldWidth, float worldHeight) const {
  eng::Sprite s;
  s.name = std::move(name);
  s.width = w_;
  s.height = h_;
  s.size = {worldWidth, worldHeight};
  // With nothing queued the buffer is already final, or blank, and is packed at once.
  if (shapes_.empty()) {
    s.pixels = Packed();
    return s;
  }
  // Captures a copy of the raster with its queue, so shapes added to this one afterwards do not
  // reach the sprite.
  s.drawOnFirstUse = [picture = *this](eng::Sprite& sprite) { sprite.pixels = picture.Packed(); };
  return s;
}

std::vector<uint32_t> Raster::Packed() const {
  Draw();
  std::vector<uint32_t> pixels(static_cast<size_t>(w_ * h_));
  for (int i = 0; i < w_ * h_; ++i) {
    const float* d = &px_[static_cast<size_t>(i * 4)];
    pixels[static_cast<size_t>(i)] = eng::Sprite::PackRgba(Byte(d[0]), Byte(d[1]), Byte(d[2]), Byte(d[3]));
  }
  return pixels;
}

}  // namespace sw
