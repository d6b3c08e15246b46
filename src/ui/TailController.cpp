#include "ui/TailController.h"

namespace sw {

TailController* TailController::instance = nullptr;

void TailController::Awake() {
  if (instance != nullptr && instance != this) {
    Destroy();
    return;
  }
  instance = this;
}

}  // namespace sw
