#pragma once
// World-space drawing on a Canvas through the main camera. Scratch buffers are kept between
// frames, so drawing a frame does not allocate once the buffers have grown.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "platform/Canvas.h"

namespace eng {

class GameObject;
struct Sprite;

class Painter {
 public:
  Painter(Canvas& canvas, const Camera& camera) : canvas_(&canvas), camera_(&camera) {}
  void SetCamera(const Camera& camera) { camera_ = &camera; }
  Canvas& canvas() { return *canvas_; }
  const Camera& camera() const { return *camera_; }

  // A rectangle of `size` (local units) centred on `localCenter`, through the object's world
  // transform; uv0/uv1 pick the part of the sprite (full sprite by default): uv0 is the
  // part's bottom-left and uv1 its top-right, as fractions of the sprite with v going up.
  void Quad(const GameObject& xform, Vec2 localCenter, Vec2 size, const Sprite* sprite, Color color,
            Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
  // Axis-aligned world rectangle.
  void Rect(Vec2 center, Vec2 size, Color color, const Sprite* sprite = nullptr);
  void Circle(Vec2 center, float radius, Color color, int segments = 32);
  // Ring between inner and outer radius; outer may reach past the screen.
  void Ring(Vec2 center, float inner, float outer, Color color, int segments = 48);
  void Line(Vec2 a, Vec2 b, float width, Color color);
  // Convex polygon, world points.
  void Polygon(const Vec2* points, int count, Color color);
  // Convex polygon textured by the sprite at per-point uv (same convention as Quad).
  void Polygon(const Vec2* points, const Vec2* uvs, int count, const Sprite* sprite, Color color);
  // Strip of quads along points with per-point colour and full width (trails).
  void Strip(const Vec2* points, const Color* colors, const float* widths, int count);
  // Text centred on `center`, `height` world units tall, shrunk to maxWidth (world units) if wider.
  void Text(std::string_view utf8, Vec2 center, float height, Color color, float maxWidth = 0);
  TextureId TextureFor(const Sprite* sprite);
  // The texture Text would make for the same text and height, made now and drawn nowhere.
  void PrepareText(std::string_view utf8, float height);
  // A rectangle in the canvas's own pixels, untextured; an empty one draws nothing.
  void FillPixels(PixelRect r, Color color);

 private:
  void Flush(TextureId tex);
  bool OffScreen() const;
  Vertex V(Vec2 world, Color c, float u = 0, float v = 0) const;

  Canvas* canvas_;
  const Camera* camera_;
  std::vector<Vertex> verts_;
  std::vector<int> idx_;
  std::unordered_map<const Sprite*, TextureId> textures_;
};

}  // namespace eng
