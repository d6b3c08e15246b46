/*
 * Ties the collider to the scene's physics world, from Awake until destruction.
 */
#include "engine/BoxCollider2D.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

BoxCollider2D::~BoxCollider2D() {
  if (registered_ && gameObject() != nullptr) scene().Physics().Unregister(this);
}

void BoxCollider2D::MarkDirty() {
  if (!registered_) return;
  // Cleared even when already queued: a further move makes the worked-out pose stale.
  poseEpoch_ = 0;
  if (dirty_) return;
  scene().Physics().QueueSync(this);
}

void BoxCollider2D::Awake() {
  if (Destroyed()) return;
  scene().Physics().Register(this);
}

}  // namespace eng
