#include "ui/TailController.h"

namespace sw {

TailController* TailController::instance = nullptr;

void TailController::Awake() { }

}  // namespace sw
