#pragma once
// Axis-aligned box collider on a scene object: size and offset in the object's local units,
// scaled by its lossy scale and turned by its world z rotation. Size and offset are read when
// the collider is synced: at the first query of each frame, and after any move or
// (de)activation of its object; a change to them within a frame wants MarkDirty().
#include <cstdint>

#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {

class BoxCollider2D : public Component {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {0, 0}) : size(size), offset(offset) {}
  ~BoxCollider2D() override;
  void Awake() override;
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }
  // Queues the collider to be brought to its object before the next query.
  void MarkDirty();
  // Registration order with the physics world: of overlapping boxes the earlier one is found.
  uint64_t RegistrationOrder() const { return order_; }

  Vec2 size;
  Vec2 offset;

 private:
  friend class Physics2D;
  // Synced at least once, and found by queries as last synced; slot_: its place in the
  // physics world's lists.
  bool synced_ = false;
  bool findable_ = false;
  std::size_t slot_ = 0;
  Vec2 syncedHalf{-1, -1};
  Vec2 syncedSize;
  Vec2 syncedOffset;
  uint64_t order_ = 0;
  Vec3 syncedPos;
  float syncedAngle = 0;
  Quat syncedRotation{0, 0, 0, 0};  // never a rotation, so the first sync computes the angle
  float rotationAngle = 0;
  bool registered_ = false;
  bool dirty_ = false;
  // Where a collider waiting to be synced now stands (box centre, half extents), worked out
  // when the world's pose count was poseEpoch_ (0: not worked out since its last change).
  uint64_t poseEpoch_ = 0;
  Vec3 pendingPos;
  Vec2 pendingHalf;
};

}  // namespace eng
