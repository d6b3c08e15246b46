#pragma once
// A canvas that draws through another and keeps every text it was asked to draw: the words,
// the pixel height they were rendered at, and how much the drawing narrowed them. Lets a test
// read the sizes of texts that a view paints itself rather than through labels.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"

namespace test {

class TextLogCanvas : public eng::Canvas {
 public:
  struct Drawn {
    std::string text;
    int px = 0;
    float squeeze = 1;  // drawn width over rendered width
    float Pixels() const { return static_cast<float>(px) * std::min(1.0f, squeeze); }
  };

  explicit TextLogCanvas(eng::Canvas& inner) : inner_(inner) {}

  std::vector<Drawn> drawn;

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  eng::TextureId CreateTexture(int w, int h, const uint32_t* rgba) override { return inner_.CreateTexture(w, h, rgba); }
  void Clear(eng::Color c) override { inner_.Clear(c); }
  bool SavePng(const std::string& path) override { return inner_.SavePng(path); }

  eng::TextureId TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) override {
    const eng::TextureId tex = inner_.TextTexture(utf8, pixelHeight, size);
    if (tex != 0 && size != nullptr) texts_[tex] = {std::string(utf8), pixelHeight, static_cast<float>(size->w)};
    return tex;
  }

  // A text is one quad drawn with its texture (the painter flushes each text on its own).
  void DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) override {
    inner_.DrawGeometry(tex, v, nv, indices, ni);
    const auto text = texts_.find(tex);
    if (text == texts_.end() || nv <= 0) return;
    float x0 = v[0].x, x1 = v[0].x;
    for (int i = 1; i < nv; ++i) {
      x0 = std::min(x0, v[i].x);
      x1 = std::max(x1, v[i].x);
    }
    const Rendered& r = text->second;
    drawn.push_back({r.text, r.px, r.width > 0 ? (x1 - x0) / r.width : 1.0f});
  }

 private:
  struct Rendered {
    std::string text;
    int px = 0;
    float width = 0;
  };
  eng::Canvas& inner_;
  std::unordered_map<eng::TextureId, Rendered> texts_;
};

}  // namespace test
