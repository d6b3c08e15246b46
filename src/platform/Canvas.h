#pragma once
// Drawing target in pixels (origin top-left, y down). The desktop window and the headless
// software surface both implement it, so the scene is drawn by one piece of code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace eng {

using TextureId = int;  // 0 means "no texture": untextured, vertex colour only

struct Vertex {
  float x = 0, y = 0;
  Color color;
  float u = 0, v = 0;
};

struct TextSize {
  int w = 0, h = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Pixels are RGBA, 8 bits each, row-major, w * h entries.
  virtual TextureId CreateTexture(int w, int h, const uint32_t* rgbaPixels) = 0;
  virtual void Clear(Color c) = 0;
  // Triangle list: ni indices into v. Texture colours are multiplied by vertex colours.
  virtual void DrawGeometry(TextureId tex, const Vertex* v, int nv, const int* indices, int ni) = 0;
  // White text rendered at pixelHeight; the returned texture is owned and cached by the canvas.
  virtual TextureId TextTexture(std::string_view utf8, int pixelHeight, TextSize* size) = 0;
  virtual bool SavePng(const std::string& path) = 0;
  // What has been drawn so far, as 8-bit RGB rows from the top (the pixels SavePng writes);
  // false when the target cannot be read back.
  virtual bool ReadPixels(int* width, int* height, std::vector<uint8_t>* rgb) {
    (void)width;
    (void)height;
    (void)rgb;
    return false;
  }
};

}  // namespace eng
