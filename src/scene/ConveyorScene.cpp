#include "scene/SceneBuilders.h"

namespace sw {

void BuildConveyor(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}


}  // namespace sw
