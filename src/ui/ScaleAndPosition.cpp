#include "ui/ScaleAndPosition.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace sw {

namespace {
// At 1:2 the fit is 1 / 1.3, so with the turn's 0.65 the ninja stands at half its drawn size,
// as it always has on the 540 x 1080 screen.
constexpr float kReferenceAspect = 0.5f;
constexpr float kScaleAtReference = 1.0f / 1.3f;
}  // namespace

// The ninja is built after the menus, so the reference is looked up here when not given.
void ScaleAndPosition::Start() {
  if (character == nullptr) character = scene().Find("NinjaFit");
  if (character == nullptr) return;
  const eng::Camera& cam = scene().MainCamera();
  if (cam.screenWidth <= 0 || cam.screenHeight <= 0) return;
  const float aspect = static_cast<float>(cam.screenWidth) / static_cast<float>(cam.screenHeight);
  const float k = kScaleAtReference * aspect / kReferenceAspect;
  character->SetLocalScale({k, k, 1});
}

}  // namespace sw
