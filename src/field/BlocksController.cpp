/*
 * Claims the scene's single instance at creation; a second controller removes itself.
 */
#include "field/BlocksController.h"

namespace sw {

void BlocksController::Awake() {
  if (!Register()) return;
}

}  // namespace sw
