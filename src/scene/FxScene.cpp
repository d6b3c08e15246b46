#include "scene/SceneBuilders.h"

namespace sw {

void BuildFx(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}


}  // namespace sw
