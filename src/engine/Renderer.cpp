#include "engine/Renderer.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

void Renderer::Awake() {
  if (registered_) return;
  scene().RegisterRenderer(this);
  registered_ = true;
}

// Always, not only when registered_: the scene also registers renderers whose Awake override
// did not call this one.
Renderer::~Renderer() {
  if (gameObject() != nullptr) scene().UnregisterRenderer(this);
}

}  // namespace eng
