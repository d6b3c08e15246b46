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
}

}  // namespace eng
