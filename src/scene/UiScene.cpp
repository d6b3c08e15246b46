#include "scene/SceneBuilders.h"

namespace sw {

void BuildUi(eng::Scene& scene, const SceneOptions& options) {
  (void)scene;
  (void)options;
}
void DescribeUi(eng::Scene& scene, nlohmann::json& out) { (void)scene; (void)out; }

}  // namespace sw
