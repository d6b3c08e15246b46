#include "field/BlocksController.h"

namespace sw {

BlocksController* BlocksController::instance = nullptr;

void BlocksController::Awake() {
  if (instance != nullptr && instance != this) {
    Destroy();
    return;
  }
  instance = this;
}

}  // namespace sw
