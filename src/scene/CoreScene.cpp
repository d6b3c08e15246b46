#include "scene/SceneBuilders.h"

namespace sw {

void BuildCore(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}
void DescribeCore(eng::Scene& scene, nlohmann::json& out) { (void)scene; (void)out; }

}  // namespace sw
