#pragma once
// 2D ray casts against box colliders, backed by one Box2D world of static bodies. Colliders
// follow their objects: before each query every collider is brought to where its object
// stands now, so a query sees moves made earlier in the same frame. A disabled collider, or
// one whose object is inactive, is never found.
//
// A ray that starts inside a collider hits it at the start point with distance 0 (Box2D alone
// would ignore that shape); this is how a star thrown to the left breaks a block it is inside.
#include <memory>
#include <vector>

#include "platform/Math.h"

class b2World;
class b2Body;

namespace eng {

class BoxCollider2D;
class GameObject;

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  GameObject* object = nullptr;
  Vec2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance);

  void Register(BoxCollider2D* c);
  void Unregister(BoxCollider2D* c);

 private:
  void Sync(BoxCollider2D* c);
  std::unique_ptr<b2World> world_;
  std::vector<BoxCollider2D*> colliders_;
};

}  // namespace eng
