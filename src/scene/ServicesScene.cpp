#include "engine/GameObject.h"
#include "scene/SceneBuilders.h"
#include "services/ADS.h"
#include "services/GooglePlayS.h"

namespace sw {

// ADS comes first: GameCore's creation step writes the stored cooldown into it.
void BuildServices(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  scene.CreateObject("ADS")->AddComponent<ADS>();
  scene.CreateObject("GooglePlayS")->AddComponent<GooglePlayS>();
}

}  // namespace sw
