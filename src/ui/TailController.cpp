/*
 * Registers the holder of the tail skins as the scene's instance.
 */
#include "ui/TailController.h"

namespace sw {

void TailController::Awake() {
  if (!Register()) return;
}

}  // namespace sw
