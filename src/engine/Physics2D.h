#pragma once
// 2D ray casts against box colliders. Colliders follow their objects: a query brings to where
// its object stands every collider it could find, one whose object moved, was (de)activated
// or re-parented since it was last synced, so a query sees every move made earlier in the same
// frame. Colliders out of a query's reach (both where they stand and where they were last
// synced) wait for a query that can find them: most blocks move every frame and a star's ray
// spans one frame's flight. A disabled collider, or one whose object is inactive, is never
// found.
//
// Our own geometry rather than a physics library's: the scene is a few hundred static boxes
// and one ray per star per frame, and the results must be bit-identical on every compiler and
// CPU (a replay is checked by playing it again), which a library built with another compiler's
// flags and its C library's sinf/cosf would not promise.
//
// A ray that starts inside a collider hits it at the start point with distance 0; this is how
// a star thrown to the left breaks a block it is inside. Of boxes that hold the start, or that
// the ray meets at the same distance, the one registered first is found: never the order of a
// search structure, which would make history decide.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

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
  // Some object with colliders at or under it moved: where a waiting collider stands must be
  // worked out again. One count for the world, so a move does not visit every collider below.
  void PosesMoved() { ++poseEpoch_; }
  // For checks of flat cost: colliders waiting to be synced (at most one entry each).
  std::size_t PendingSyncs() const { return pending_.size(); }
  std::size_t PendingCapacity() const { return pending_.capacity(); }
  // Nothing is buffered beyond the pending list (kept for the flat-cost checks).
  bool WorldSettled() const { return true; }

 private:
  struct Box {
    float minX, minY, maxX, maxY;
  };
  // A collider as last synced, kept side by side with the others so a query scans them in
  // one sweep of memory: centre, half extents, the turn's cosine and sine, the radius of a
  // circle round it.
  struct Shape {
    float cx = 0, cy = 0, hx = 0, hy = 0, cosA = 1, sinA = 0, radius = 0;
    bool findable = false;
  };
  // Syncs the waiting colliders a query within `reach` could find (where they stand now or
  // where they were last synced); the others wait for a query that can.
  void SyncPending(const Box& reach);
  bool Reachable(BoxCollider2D* c, const Box& reach) const;
  void Sync(BoxCollider2D* c);
  // Into or out of the pending list, with the counts of the objects above kept in step.
  static void SetWaiting(BoxCollider2D* c, bool waiting);
  // The point in the box's own frame.
  static Vec2 ToLocal(const Shape& s, Vec2 p);
  static bool Holds(const Shape& s, Vec2 p);
  // Fraction along p1 -> p2 at which the segment enters the box, or negative for a miss.
  static float EntryFraction(const Shape& s, Vec2 p1, Vec2 p2);
  std::vector<BoxCollider2D*> colliders_;  // registration order
  std::vector<Shape> shapes_;              // one per collider, in the same order
  std::vector<BoxCollider2D*> pending_;
  uint64_t nextOrder_ = 0;
  uint64_t poseEpoch_ = 1;  // a collider's pending pose is current while it carries this number
  bool fullSyncDue_ = true;
};

}  // namespace eng
