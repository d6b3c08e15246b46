/*
 * Takes the camera afresh from the scene on each draw, so the renderers and the bars work from the
 * same view.
 */
#include "engine/SceneRenderer.h"

#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace eng {

SceneRenderer::SceneRenderer(Canvas& canvas, const Scene& scene) : painter_(canvas, scene.MainCamera()) {}

void SceneRenderer::Draw(const Scene& scene, Color clear) {
  painter_.SetCamera(scene.MainCamera());
  painter_.canvas().Clear(clear);
  scene.CollectRenderers(list_);
  for (Renderer* r : list_) r->Draw(painter_);
  DrawBars(clear);
}

void SceneRenderer::DrawBars(Color color) {
  Canvas& canvas = painter_.canvas();
  const PixelRect v = painter_.camera().View();
  const int w = canvas.Width(), h = canvas.Height();
  // A view that covers the canvas needs no bars. Side bars span only the view's height, so they
  // never overlap the top and bottom ones: an 800x600 canvas with the view {100, 0, 600, 600} gets
  // two bars 100 pixels wide.
  if (v.x <= 0 && v.y <= 0 && v.w >= w && v.h >= h) return;
  painter_.FillPixels({0, 0, w, v.y}, color);
  painter_.FillPixels({0, v.y + v.h, w, h - v.y - v.h}, color);
  painter_.FillPixels({0, v.y, v.x, v.h}, color);
  painter_.FillPixels({v.x + v.w, v.y, w - v.x - v.w, v.h}, color);
}

}  // namespace eng
