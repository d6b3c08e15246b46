#pragma once
// A canvas that draws nowhere: benchmarks measure the drawing code, not a rasteriser.
#include "platform/Canvas.h"

namespace bench {

class NullCanvas : public eng::Canvas {
 public:
  int Width() const override { return 540; }
  int Height() const override { return 1080; }
  eng::TextureId CreateTexture(int, int, const uint32_t*) override { return 1; }
  void Clear(eng::Color) override {}
  void DrawGeometry(eng::TextureId, const eng::Vertex*, int, const int*, int) override {}
  eng::TextureId TextTexture(std::string_view, int, eng::TextSize* size) override {
    *size = {10, 10};
    return 2;
  }
  bool SavePng(const std::string&) override { return false; }
};

}  // namespace bench
