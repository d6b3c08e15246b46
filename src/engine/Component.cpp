/*
 * Turns changes of a component's own flags into OnEnable and OnDisable calls, and passes its
 * routines to the scene's runner with the component as their owner. The callbacks wait until
 * awoken_ is set, and fire only when the combined state of flags and object activity flips.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Scene& Component::scene() const { return owner_->scene(); }

bool Component::IsActiveAndEnabled() const { return Enabled() && owner_ != nullptr && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  const bool was = IsActiveAndEnabled();
  enabled_ = e;
  if (!awoken_) return;
  const bool now = IsActiveAndEnabled();
  if (now && !was) OnEnable();
  if (was && !now) OnDisable();
}

void Component::Destroy() {
  if (destroyed_) return;
  // Read before destroyed_ is set: Enabled() is false from then on, and the OnDisable below would
  // be lost.
  const bool was = IsActiveAndEnabled();
  destroyed_ = true;
  // GetComponent returns a remembered answer without asking Destroyed(), so it must be dropped
  // here.
  if (owner_ != nullptr) owner_->ForgetFound();
  if (owner_ != nullptr) scene().ComponentDestroyed();
  if (owner_ != nullptr) StopAllRoutines();
  if (awoken_ && was) OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like the engines the game was designed around: an inactive or removed component cannot
  // start routines (the routine is dropped without running).
  if (owner_ == nullptr || destroyed_) return {};
  if (!owner_->ActiveInHierarchy()) {
    if (Log* log = scene().platform().log) log->Error("routine not started: object is inactive: " + owner_->Name());
    return {};
  }
  return scene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (owner_ != nullptr) scene().Routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() {
  if (owner_ == nullptr) return;
  scene().Routines().StopAll(this);
}

}  // namespace eng
