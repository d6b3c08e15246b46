#include "field/BlocksController.h"

namespace sw {

BlocksController* BlocksController::instance = nullptr;

void BlocksController::Awake() { }

}  // namespace sw
