/*
 * Assembles the scene part by part, then answers questions about it: where a tap target lies,
 * whether it can be pressed, which screen is showing and what state the subsystems are in.
 * Building runs through a fixed table of builders whose order matters, since later ones look up
 * what earlier ones made. The queries store nothing of their own; they read the scene and the
 * controllers' instance pointers.
 */
#include "scene/MainScene.h"

#include <iterator>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "throwing/ThrowObjectController.h"
#include "ui/PauseController.h"

namespace sw {

void BuildMainScene(eng::Scene& scene, const SceneOptions& options) {
  for (int part = 0; part < kMainSceneParts; ++part) BuildMainScenePart(scene, options, part);
}

void BuildMainScenePart(eng::Scene& scene, const SceneOptions& options, int part) {
  using Builder = void (*)(eng::Scene&, const SceneOptions&);
  // In this order: each part finds the controllers of the parts before it.
  static constexpr Builder kParts[] = {BuildServices, BuildCore,     BuildConveyor, BuildField,    BuildUi,
                                       BuildReplayUi, BuildAudio,    BuildThrowing, BuildCollection, BuildFx,
                                       BuildFeedback, BuildBackdrop, BuildPause,    BuildSettings};
  // A builder added to the table without raising kMainSceneParts stops the build here, so a caller
  // looping up to the constant cannot miss one.
  static_assert(std::size(kParts) == kMainSceneParts);
  if (part < 0 || part >= kMainSceneParts) return;
  if (part == 0) {
    // Narrowed before the first builder runs, because builders place and size things from the
    // camera's half width and half height.
    eng::Camera& camera = scene.MainCamera();
    camera.UseView(eng::Camera::Fit(camera.screenWidth, camera.screenHeight, kViewAspect));
  }
  kParts[part](scene, options);
}

static eng::GameObject* TapObject(eng::Scene& scene, std::string_view target) {
  if (target == tap::kLeftThrow || target == tap::kRightThrow) {
    auto* launcher = ThrowObjectController::instance;
    if (launcher == nullptr) return nullptr;
    eng::Button* b = target == tap::kLeftThrow ? launcher->leftB : launcher->rightB;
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
  // The image hit may belong to a child of the target, so the walk climbs the parents; a covering
  // object's chain ends at null without a match.
  for (const eng::GameObject* o = hit != nullptr ? hit->gameObject() : nullptr; o != nullptr; o = o->Parent()) {
    if (o == go) return true;
  }
  return false;
}

Screen ShownScreen(eng::Scene& scene) {
  if (!OpenOverlay(scene).empty()) return Screen::Overlay;
  if (SettingsOpen(scene)) return Screen::Settings;
  switch (ShownCollectionPage()) {
    case CollectionPage::Stars:
      return Screen::StarsPage;
    case CollectionPage::Tails:
      return Screen::TailsPage;
    case CollectionPage::Closed:
      break;
  }
  // Tested before Run, so a paused run reads as Paused even while isStartGame is still set.
  if (PauseController::instance != nullptr && PauseController::instance->IsPaused()) return Screen::Paused;
  if (GameCore::instance != nullptr && GameCore::instance->isStartGame) return Screen::Run;
  return MenuAtRest(scene) ? Screen::Menu : Screen::MenuMoving;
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
  // More than a read: it asks for the open overlay, which refreshes that overlay first.
  DescribeServices(scene, out);
  DescribeCollection(scene, out);
  DescribeSettings(scene, out);
  return out;
}

}  // namespace sw
