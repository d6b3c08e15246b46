#include "fx/GUIDebugg.h"

#include "fx/FXController.h"

namespace sw {

GUIDebugg* GUIDebugg::instance = nullptr;

namespace {
constexpr int kLongDebuffSeconds = 100;
}

void GUIDebugg::Awake() { instance = this; }

void GUIDebugg::Press() {
  if (FXController::instance != nullptr) FXController::instance->StartDebuffParticle(kLongDebuffSeconds);
}

}  // namespace sw
