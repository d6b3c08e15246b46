/*
 * Turns shapes given in world units into triangles in canvas pixels and hands them to the canvas
 * one shape at a time. A drawing method appends corners to verts_ and triples to idx_, then Flush
 * sends and empties both, so a shape always starts with empty buffers and can number its corners
 * from 0. Rectangles, quads and lines become polygons; circles, rings, strips and text build their
 * own triangles. Texture 0 stands for plain colour, and sprite textures are made when first needed
 * and kept by sprite.
 */
#include "engine/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 Normalized(Vec2 v) {
  const float len = v.Length();
  // Points closer than 1e-8 have no usable direction. The zero vector returned for them is what
  // Line and Strip test for.
  return len > 1e-8f ? v * (1.0f / len) : Vec2{0, 0};
}

// A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1).
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

Vertex Painter::V(Vec2 world, Color c, float u, float v) const {
  const Vec2 p = camera_->WorldToPixel(world + camera_->drawOffset);
  return Vertex{p.x, p.y, c, u, v};
}

// The rectangle is in pixels already, so it bypasses V and the camera. Its far edges are x + w and
// y + h: x = 10 with w = 5 covers 10 to 15.
void Painter::FillPixels(PixelRect r, Color color) {
  if (r.w <= 0 || r.h <= 0) return;
  const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
  const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
  const int base = static_cast<int>(verts_.size());
  verts_.push_back({x0, y0, color});
  verts_.push_back({x1, y0, color});
  verts_.push_back({x1, y1, color});
  verts_.push_back({x0, y1, color});
  for (int i : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + i);
  Flush(0);
}

void Painter::Flush(TextureId tex) {
  if (!idx_.empty() && !verts_.empty()) {
    canvas_->DrawGeometry(tex, verts_.data(), static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()));
  }
  // Emptied even when nothing was drawn, since leftover corners would shift the numbering of the
  // next shape. clear() keeps the capacity for reuse.
  verts_.clear();
  idx_.clear();
}

// Compares the bounding box of the waiting corners with the canvas. The answer errs towards
// drawing: a shape whose box touches the canvas counts as visible even if the shape itself misses
// it.
bool Painter::OffScreen() const {
  if (verts_.empty()) return true;
  float x0 = verts_[0].x, x1 = x0, y0 = verts_[0].y, y1 = y0;
  for (const Vertex& v : verts_) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return x1 < 0 || y1 < 0 || x0 > static_cast<float>(canvas_->Width()) || y0 > static_cast<float>(canvas_->Height());
}

TextureId Painter::TextureFor(const Sprite* sprite) {
  if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) return 0;
  // Sprites belong to the scene, which holds them mutable; only drawing them late is done here.
  if (sprite->drawOnFirstUse) const_cast<Sprite*>(sprite)->Realize();
  // The canvas is given width * height pixels to read, so a shorter buffer falls back to plain
  // colour. Both factors are widened first, so the product is not computed in int.
  if (sprite->pixels.size() < static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height)) return 0;
  auto it = textures_.find(sprite);
  // The sprite's address is the key, so later calls return the id of the first upload without
  // looking at the pixels again.
  if (it != textures_.end()) return it->second;
  const TextureId id = canvas_->CreateTexture(sprite->width, sprite->height, sprite->pixels.data());
  textures_.emplace(sprite, id);
  return id;
}

void Painter::Quad(const GameObject& xform, Vec2 localCenter, Vec2 size, const Sprite* sprite, Color color, Vec2 uv0,
                   Vec2 uv1) {
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  // Bottom-left first, then counterclockwise, in step with uvs. A size of (4, 2) gives (-2, -1),
  // (2, -1), (2, 1), (-2, 1).
  const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Vec2 world[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 local = localCenter + corners[i];
    // Each corner goes through the transform by itself, so the object's turn and scale shape the
    // quad; z is dropped afterwards.
    world[i] = xform.TransformPoint({local.x, local.y, 0}).xy();
  }
  Polygon(world, uvs, 4, sprite, color);
}

void Painter::Rect(Vec2 center, Vec2 size, Color color, const Sprite* sprite) {
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  const Vec2 world[4] = {center + Vec2{-hx, -hy}, center + Vec2{hx, -hy}, center + Vec2{hx, hy}, center + Vec2{-hx, hy}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Polygon(world, uvs, 4, sprite, color);
}

void Painter::Circle(Vec2 center, float radius, Color color, int segments) {
  if (radius <= 0 || segments < 3) return;
  verts_.push_back(V(center, color));
  // Corner 0 is the centre and the rim follows from 1. The rim's first point is repeated at the
  // end, so the last triangle needs no wrap: 10 segments give 12 corners and end with 0, 10, 11.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    verts_.push_back(V(center + Vec2{std::cos(a), std::sin(a)} * radius, color));
  }
  for (int i = 1; i <= segments; ++i) {
    idx_.push_back(0);
    idx_.push_back(i);
    idx_.push_back(i + 1);
  }
  Flush(0);
}

void Painter::Ring(Vec2 center, float inner, float outer, Color color, int segments) {
  if (outer <= inner || segments < 3) return;
  inner = std::max(inner, 0.0f);
  // A mask ring reaches far past the screen, and the software rasteriser walks each
  // triangle's box: draw nothing when the hole holds the whole screen, and end the ring just
  // past the farthest corner otherwise (the polygon's edges lie at r cos(pi / segments)).
  const float upp = camera_->UnitsPerPixel();
  const Vec2 c = camera_->WorldToPixel(center);
  const float w = static_cast<float>(canvas_->Width()), h = static_cast<float>(canvas_->Height());
  float farthest = 0;
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}}) farthest = std::max(farthest, (corner - c).Length());
  // Measured in pixels, then turned into world units to compare with the radii.
  farthest *= upp;
  const float edge = std::cos(kPi / static_cast<float>(segments));
  if (inner * edge > farthest + upp) return;
  // Dividing by edge keeps even the middle of each outer side two pixels past the farthest corner.
  // With farthest 10, a pixel of 0.01 and 48 segments, an outer radius of 1000 shrinks to about
  // 10.04. The inner max stops the outer radius from falling below the hole's.
  outer = std::min(outer, std::max(inner, (farthest + 2 * upp) / edge));
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec2 dir{std::cos(a), std::sin(a)};
    verts_.push_back(V(center + dir * inner, color));
    verts_.push_back(V(center + dir * outer, color));
  }
  for (int i = 0; i < segments; ++i) {
    // Even corners lie on the inner circle and odd ones on the outer, so segment 2 uses 4, 5, 7
    // and 4, 7, 6.
    const int a = 2 * i;
    idx_.insert(idx_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  Flush(0);
}

void Painter::Line(Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 n = Perp(Normalized(b - a)) * (width * 0.5f);
  // Coinciding ends or a zero width leave no area to fill. Otherwise (0, 0) to (10, 0) with width
  // 2 gives n = (0, 1) and a box from y = -1 to 1, flush with both ends.
  if (n == Vec2{0, 0}) return;
  const Vec2 pts[4] = {a - n, b - n, b + n, a + n};
  Polygon(pts, 4, color);
}

void Painter::Polygon(const Vec2* points, int count, Color color) {
  if (points == nullptr || count < 3) return;
  for (int i = 0; i < count; ++i) verts_.push_back(V(points[i], color));
  // A fan from point 0, which is why the outline must be convex: five points give 0 1 2, 0 2 3 and
  // 0 3 4.
  for (int i = 1; i + 1 < count; ++i) idx_.insert(idx_.end(), {0, i, i + 1});
  Flush(0);
}

// Canvas textures have v growing downwards, the uv given here grows upwards.
void Painter::Polygon(const Vec2* points, const Vec2* uvs, int count, const Sprite* sprite, Color color) {
  if (points == nullptr || uvs == nullptr || count < 3) return;
  for (int i = 0; i < count; ++i) verts_.push_back(V(points[i], color, uvs[i].x, 1.0f - uvs[i].y));
  // Wholly off the screen (a parked menu): nothing to draw, and no texture to make for it.
  if (OffScreen()) {
    // Flush is not reached on this path, so the corners are dropped here; no indices have been
    // added yet.
    verts_.clear();
    return;
  }
  const TextureId tex = TextureFor(sprite);
  for (int i = 1; i + 1 < count; ++i) idx_.insert(idx_.end(), {0, i, i + 1});
  Flush(tex);
}

// Each point is pushed out along the normal of its neighbours' chord, so consecutive quads
// share their edge and the ribbon has no cracks at the joints.
void Painter::Strip(const Vec2* points, const Color* colors, const float* widths, int count) {
  if (points == nullptr || colors == nullptr || widths == nullptr || count < 2) return;
  Vec2 lastNormal{0, 1};
  for (int i = 0; i < count; ++i) {
    // The end points have one neighbour and stand in for the other, so their normal comes from a
    // single segment.
    const Vec2 prev = points[i > 0 ? i - 1 : i];
    const Vec2 next = points[i + 1 < count ? i + 1 : i];
    Vec2 n = Perp(Normalized(next - prev));
    // A path that doubles back (A, B, A) has a chord of zero length at B; the previous normal
    // keeps the ribbon from pinching to nothing there.
    if (n == Vec2{0, 0}) n = lastNormal;
    lastNormal = n;
    const Vec2 off = n * (widths[i] * 0.5f);
    verts_.push_back(V(points[i] - off, colors[i]));
    verts_.push_back(V(points[i] + off, colors[i]));
  }
  for (int i = 0; i + 1 < count; ++i) {
    const int a = 2 * i;
    idx_.insert(idx_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  Flush(0);
}

void Painter::PrepareText(std::string_view utf8, float height) {
  // Must round exactly as Text does, or the texture prepared is for another pixel size. A height
  // of 0.5 at 0.02 units per pixel asks for 25.
  const int px = height > 0 ? static_cast<int>(std::lround(height / camera_->UnitsPerPixel())) : 0;
  TextSize size;
  if (!utf8.empty() && px >= 1) canvas_->TextTexture(utf8, px, &size);
}

void Painter::Text(std::string_view utf8, Vec2 center, float height, Color color, float maxWidth) {
  if (utf8.empty() || height <= 0) return;
  const float upp = camera_->UnitsPerPixel();
  const int px = static_cast<int>(std::lround(height / upp));
  if (px < 1) return;
  TextSize size;
  const TextureId tex = canvas_->TextTexture(utf8, px, &size);
  if (tex == 0 || size.w <= 0 || size.h <= 0) return;
  float w = static_cast<float>(size.w) * upp;
  float h = static_cast<float>(size.h) * upp;
  if (maxWidth > 0 && w > maxWidth) {
    // Height is scaled first, while w still holds the full width: 6 by 1 with maxWidth 3 becomes 3
    // by 0.5.
    h *= maxWidth / w;
    w = maxWidth;
  }
  const float hx = w * 0.5f;
  const float hy = h * 0.5f;
  const Vec2 pts[4] = {center + Vec2{-hx, -hy}, center + Vec2{hx, -hy}, center + Vec2{hx, hy}, center + Vec2{-hx, hy}};
  // Already in the canvas's convention with v downwards, so the bottom corners take v = 1. The
  // textured Polygon would flip these again.
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) verts_.push_back(V(pts[i], color, uv[i][0], uv[i][1]));
  idx_.insert(idx_.end(), {0, 1, 2, 0, 2, 3});
  Flush(tex);
}

}  // namespace eng
