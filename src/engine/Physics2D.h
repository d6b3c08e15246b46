#pragma once
// 2D ray casts against box colliders, backed by one Box2D world of static bodies. Colliders
// follow their objects: a query brings to where its object stands every collider it could
// find, one whose object moved, was (de)activated or re-parented since it was last synced, so a
// query sees every move made earlier in the same frame. Colliders out of a query's reach (both
// where they stand and where Box2D still has them) wait for a query that can find them: most
// blocks move every frame and a star's ray spans one frame's flight. A disabled collider, or
// one whose object is inactive, is never found.
//
// The world is never stepped for motion (the bodies are static), but Box2D buffers every proxy
// move until a step and scans that buffer on each disable or fixture rebuild; a zero step after
// each sync empties it, so the cost stays flat however long the game runs.
//
// A ray that starts inside a collider hits it at the start point with distance 0 (Box2D alone
// would ignore that shape); this is how a star thrown to the left breaks a block it is inside.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"

class b2World;
class b2Body;
struct b2Vec2;
struct b2AABB;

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
  // Scene teardown: forgets every collider without touching their objects, which are being
  // destroyed in no particular order (a parent may go before its child's collider).
  void ReleaseAll();
  // A new frame: the next query syncs every collider once.
  void BeginFrame() { fullSyncDue_ = true; }
  void QueueSync(BoxCollider2D* c);
  // For checks of flat cost: colliders waiting to be synced (at most one entry each), and
  // whether every change handed to Box2D since the last query was followed by a step (so its
  // move buffer is empty).
  std::size_t PendingSyncs() const { return pending_.size(); }
  std::size_t PendingCapacity() const { return pending_.capacity(); }
  bool WorldSettled() const { return !worldTouched_; }

 private:
  // Syncs the waiting colliders a query within `reach` could find (where they stand now or
  // where Box2D still has them); the others wait for a query that can.
  void SyncPending(const b2AABB& reach);
  bool Reachable(BoxCollider2D* c, const b2AABB& reach) const;
  BoxCollider2D* FirstContaining(b2Vec2 point) const;
  void Sync(BoxCollider2D* c);
  std::unique_ptr<b2World> world_;
  std::vector<BoxCollider2D*> colliders_;
  std::vector<BoxCollider2D*> pending_;
  uint64_t nextOrder_ = 0;
  bool fullSyncDue_ = true;
  bool worldTouched_ = false;
};

}  // namespace eng
