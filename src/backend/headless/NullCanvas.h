#pragma once
// A canvas that draws nowhere: for runs nobody looks at (the replay verifier, the server) and
// for benchmarks that measure the drawing code rather than a rasteriser. Links no SDL.
#include "platform/Canvas.h"

namespace backend {

class NullCanvas : public eng::Canvas {
 public:
  explicit NullCanvas(int width = 540, int height = 1080) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  eng::TextureId CreateTexture(int, int, const uint32_t*) override { return 1; }
  void Clear(eng::Color) override {}
  void DrawGeometry(eng::TextureId, const eng::Vertex*, int, const int*, int) override {}
  eng::TextureId TextTexture(std::string_view, int, eng::TextSize* size) override {
    *size = {10, 10};
    return 2;
  }
  bool SavePng(const std::string&) override { return false; }

 private:
  int width_;
  int height_;
};

}  // namespace backend
