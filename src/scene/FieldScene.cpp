#include "scene/SceneBuilders.h"

namespace sw {

void BuildField(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}
void DescribeField(eng::Scene& scene, nlohmann::json& out) { (void)scene; (void)out; }

}  // namespace sw
