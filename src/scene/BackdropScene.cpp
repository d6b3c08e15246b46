#include "scene/SceneBuilders.h"

namespace sw {

void BuildBackdrop(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}


}  // namespace sw
