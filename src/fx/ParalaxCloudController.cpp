/*
 * Drifts its own object along its right axis each frame, while a coroutine checks once a second
 * whether it must wrap.
 */
#include "fx/ParalaxCloudController.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "fx/ParalaxController.h"

namespace sw {

namespace {
constexpr double kCheckSeconds = 1;
}

void ParalaxCloudController::Start() { xPosCam = scene().MainCamera().ScreenToWorldPoint({0, 0, 0}).x; }

void ParalaxCloudController::Update(float dt) {
  // Starts the check on the first update, and again if it has stopped.
  if (!scene().Routines().IsRunning(check_)) check_ = StartRoutine(CheckPosition());
  gameObject()->Translate(gameObject()->Right() * (speed * dt));
}

eng::Routine ParalaxCloudController::CheckPosition() {
  for (;;) {
    co_await eng::Wait(kCheckSeconds);
    ParalaxController::WrapAround(gameObject(), xPosCam);
  }
}

}  // namespace sw
