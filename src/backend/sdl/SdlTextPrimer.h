#pragma once
// A canvas that draws nothing but the texts asked of it, into surfaces, with no renderer: a
// window's first texts are drawn here while its driver starts up, and its canvas then only
// uploads them (SdlCanvas::AdoptTexts).
#include <SDL.h>

#include <memory>
#include <vector>

#include "backend/sdl/SdlTextRaster.h"
#include "platform/Canvas.h"
#include "platform/Log.h"

namespace backend {

class SdlTextPrimer : public eng::Canvas {
 public:
  // format: the layout the canvas to come makes its textures in (SdlTextures::FormatFor).
  SdlTextPrimer(int width, int height, Uint32 format, eng::Log& log);
  ~SdlTextPrimer() override;
  SdlTextPrimer(const SdlTextPrimer&) = delete;
  SdlTextPrimer& operator=(const SdlTextPrimer&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  eng::TextureId CreateTexture(int, int, const uint32_t*) override { return 0; }
  void Clear(eng::Color) override {}
  void DrawGeometry(eng::TextureId, const eng::Vertex*, int, const int*, int) override {}
  // Draws the text once per text and size; there is nothing to draw it with here, so 0.
  eng::TextureId TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) override;
  bool SavePng(const std::string&) override { return false; }

  // The raster with its open faces and the texts drawn, for a canvas to take over.
  std::unique_ptr<SdlTextRaster> TakeRaster() { return std::move(raster_); }
  std::vector<SdlTextRaster::Drawn> TakeTexts() { return std::move(drawn_); }

 private:
  int width_, height_;
  Uint32 format_;
  std::unique_ptr<SdlTextRaster> raster_;
  std::vector<SdlTextRaster::Drawn> drawn_;
};

}  // namespace backend
