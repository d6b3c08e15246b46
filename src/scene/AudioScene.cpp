#include "scene/SceneBuilders.h"

namespace sw {

void BuildAudio(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}


}  // namespace sw
