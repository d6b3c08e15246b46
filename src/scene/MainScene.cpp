#include "scene/MainScene.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "scene/GameStatics.h"
#include "scene/SceneBuilders.h"
#include "throwing/ThrowObjectController.h"

namespace sw {

void BuildMainScene(eng::Scene& scene, const SceneOptions& options) {
  // Statics may still hold another scene's objects if that scene was never torn down.
  ClearGameStatics();
  scene.AddTeardown([] { ClearGameStatics(); });
  eng::Camera& camera = scene.MainCamera();
  camera.UseView(eng::Camera::Fit(camera.screenWidth, camera.screenHeight, kViewAspect));
  BuildServices(scene, options);
  BuildCore(scene, options);
  BuildConveyor(scene, options);
  BuildField(scene, options);
  BuildUi(scene, options);
  BuildAudio(scene, options);
  BuildThrowing(scene, options);
  BuildCollection(scene, options);
  BuildFx(scene, options);
  BuildFeedback(scene, options);
  BuildBackdrop(scene, options);
  BuildPause(scene, options);
  BuildSettings(scene, options);
}

static eng::GameObject* TapObject(eng::Scene& scene, std::string_view target) {
  if (target == "left" || target == "right") {
    auto* launcher = ThrowObjectController::instance;
    if (launcher == nullptr) return nullptr;
    eng::Button* b = target == "left" ? launcher->leftB : launcher->rightB;
    return b ? b->gameObject() : nullptr;
  }
  return scene.Find(target);
}

bool FindTapTarget(eng::Scene& scene, std::string_view target, eng::Vec2* pixel) {
  eng::GameObject* go = TapObject(scene, target);
  if (go == nullptr) return false;
  *pixel = scene.MainCamera().WorldToPixel(go->Position().xy());
  return true;
}

bool TapTargetOnTop(eng::Scene& scene, std::string_view target) {
  eng::GameObject* go = TapObject(scene, target);
  if (go == nullptr) return false;
  const eng::Image* hit = scene.HitTest(go->Position().xy());
  for (const eng::GameObject* o = hit != nullptr ? hit->gameObject() : nullptr; o != nullptr; o = o->Parent()) {
    if (o == go) return true;
  }
  return false;
}

nlohmann::json DescribeState(eng::Scene& scene) {
  nlohmann::json out = nlohmann::json::object();
  out["time"] = scene.Time();
  out["frame"] = scene.Frame();
  DescribeCore(scene, out);
  DescribeField(scene, out);
  DescribeUi(scene, out);
  DescribeThrowing(scene, out);
  DescribePause(scene, out);
  DescribeServices(scene, out);
  DescribeCollection(scene, out);
  DescribeSettings(scene, out);
  return out;
}

}  // namespace sw
