#pragma once
// UI text label. fontSize is in screen pixels of the screen the scene was built for
// (its world height is fontSize x the camera's units per pixel), so the label keeps its size
// on screen when the window is resized.
#include <string>

#include "engine/Renderer.h"
#include "platform/Math.h"

namespace eng {

class Text : public Renderer {
 public:
  Text() { sortingOrder = kUiOrder + 10; }
  std::string text;
  int fontSize = 40;
  Color color;
  float maxWidth = 0;  // world units; 0 = unlimited
  // A dark rim around the glyphs, outlinePixels thick, so a light label stays readable over a
  // light background; 0 draws none.
  float outlinePixels = 0;
  Color outlineColor{0, 0, 0, 0.85f};
  void SetText(std::string_view t) { text.assign(t.data(), t.size()); }
  void Draw(Painter& painter) override;
  // Makes the texture that Draw will want, without drawing: lets a shell spread the first
  // frame's text rendering over the frames before it.
  void Prepare(Painter& painter) const;

 private:
  float DrawnHeight(const Painter& painter) const;
};

}  // namespace eng
