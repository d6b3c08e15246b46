#pragma once
// Axis-aligned box collider on a scene object: size and offset in the object's local units,
// scaled by its lossy scale and turned by its world z rotation.
#include "engine/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;

namespace eng {

class BoxCollider2D : public Component {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {0, 0}) : size(size), offset(offset) {}
  ~BoxCollider2D() override;
  void Awake() override;

  Vec2 size;
  Vec2 offset;

 private:
  friend class Physics2D;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  Vec2 syncedHalf{-1, -1};
  Vec3 syncedPos;
  float syncedAngle = 0;
  bool registered_ = false;
};

}  // namespace eng
