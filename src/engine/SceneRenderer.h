#pragma once
// Draws a scene onto a canvas: clear, then every renderer in draw order, then the bars around
// the camera's view (letterboxing) in the clear colour, over anything drawn past the view.
#include <vector>

#include "engine/Painter.h"

namespace eng {

class Renderer;
class Scene;

class SceneRenderer {
 public:
  SceneRenderer(Canvas& canvas, const Scene& scene);
  void Draw(const Scene& scene, Color clear);
  Painter& painter() { return painter_; }

 private:
  void DrawBars(Color color);
  Painter painter_;
  std::vector<Renderer*> list_;
};

}  // namespace eng
