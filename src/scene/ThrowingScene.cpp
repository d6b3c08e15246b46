#include "scene/SceneBuilders.h"

namespace sw {

void BuildThrowing(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}
void DescribeThrowing(eng::Scene& scene, nlohmann::json& out) { (void)scene; (void)out; }

}  // namespace sw
