/*
 * Forwards a press to the FXController singleton, which must exist by then.
 */
#include "fx/GUIDebugg.h"

#include "fx/FXController.h"

namespace sw {

namespace {
constexpr int kLongDebuffSeconds = 100;
}

void GUIDebugg::Awake() { Register(Second::TakesOver); }

void GUIDebugg::Press() {
  FXController::instance->StartDebuffParticle(kLongDebuffSeconds);
}

}  // namespace sw
