#include "ui/ScaleAndPosition.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace sw {

// The ninja is built after the menus, so the reference is looked up here when not given.
void ScaleAndPosition::Start() {
  if (character == nullptr) character = scene().Find("Ninja");
  if (character == nullptr) return;
  const float k = static_cast<float>(scene().MainCamera().screenWidth) / 1080.0f;
  character->SetLocalScale({k, k, 0});
}

}  // namespace sw
