#include "ui/GetChild.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace sw {

// An object with fewer than two children has nothing to report.
void GetChild::Start() {
  const eng::GameObject* child = gameObject()->ChildCount() > 1 ? gameObject()->Child(1) : nullptr;
  eng::Log* log = scene().platform().log;
  if (child != nullptr && log != nullptr) log->Info(child->Name());
}

}  // namespace sw
