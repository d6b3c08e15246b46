#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace eng {

namespace {

constexpr float kMinHalfExtent = 0.001f;
// An "infinite" ray is clipped to a length far beyond any scene.
constexpr float kMaxDistance = 1e5f;
// Room for every collider of the scene, so queueing never allocates during play.
constexpr std::size_t kExpectedColliders = 256;

Vec2 HalfExtents(const BoxCollider2D& c, Vec3 scale) {
  return {std::max(kMinHalfExtent, std::fabs(c.size.x * scale.x) * 0.5f),
          std::max(kMinHalfExtent, std::fabs(c.size.y * scale.y) * 0.5f)};
}

// Room for rounding in tests that may only ever find more than the exact one.
constexpr float kSlack = 1e-3f;

bool Overlaps(float minX, float minY, float maxX, float maxY, Vec2 p, float r) {
  return p.x + r >= minX && p.x - r <= maxX && p.y + r >= minY && p.y - r <= maxY;
}

}  // namespace

Vec2 Physics2D::ToLocal(const Shape& s, Vec2 p) {
  const float dx = p.x - s.cx, dy = p.y - s.cy;
  return {s.cosA * dx + s.sinA * dy, -s.sinA * dx + s.cosA * dy};
}

// Edges count as inside, as a polygon's point test has it.
bool Physics2D::Holds(const Shape& s, Vec2 p) {
  const Vec2 l = ToLocal(s, p);
  return std::fabs(l.x) <= s.hx && std::fabs(l.y) <= s.hy;
}

// A segment that starts inside is the caller's case. Slabs in the box's frame.
float Physics2D::EntryFraction(const Shape& s, Vec2 p1, Vec2 p2) {
  const Vec2 a = ToLocal(s, p1);
  const Vec2 b = ToLocal(s, p2);
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float o[2] = {a.x, a.y};
  const float h[2] = {s.hx, s.hy};
  float lower = 0, upper = 1;
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0) {
      if (o[i] < -h[i] || o[i] > h[i]) return -1;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    lower = std::max(lower, t1);
    upper = std::min(upper, t2);
    if (lower > upper) return -1;
  }
  return lower;
}

Physics2D::Physics2D() {
  colliders_.reserve(kExpectedColliders);
  shapes_.reserve(kExpectedColliders);
  pending_.reserve(kExpectedColliders);
}

// Colliders may outlive the world while the scene is torn down; they must not touch it then.
Physics2D::~Physics2D() {
  for (BoxCollider2D* c : colliders_) c->registered_ = false;
}

void Physics2D::Register(BoxCollider2D* c) {
  if (c == nullptr || c->registered_) return;
  c->synced_ = false;
  c->findable_ = false;
  c->syncedHalf = {-1, -1};
  c->registered_ = true;
  c->dirty_ = false;
  c->poseEpoch_ = 0;
  c->order_ = nextOrder_++;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  shapes_.emplace_back();
  c->gameObject()->colliders_.push_back(c);
  c->gameObject()->AddCollidersBelow(1, 1);
  Sync(c);
}

void Physics2D::QueueSync(BoxCollider2D* c) {
  SetWaiting(c, true);
  pending_.push_back(c);
}

void Physics2D::SetWaiting(BoxCollider2D* c, bool waiting) {
  if (c->dirty_ == waiting) return;
  c->dirty_ = waiting;
  if (GameObject* o = c->gameObject()) o->AddCollidersBelow(0, waiting ? -1 : 1);
}

void Physics2D::Unregister(BoxCollider2D* c) {
  if (c == nullptr || !c->registered_) return;
  // Careful: every collider after it moves down a slot.
  if (c->slot_ < colliders_.size() && colliders_[c->slot_] == c) {
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(c->slot_));
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(c->slot_));
    for (std::size_t i = c->slot_; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  }
  if (c->dirty_) pending_.erase(std::find(pending_.begin(), pending_.end(), c));
  if (GameObject* o = c->gameObject()) {
    std::erase(o->colliders_, c);
    o->AddCollidersBelow(-1, c->dirty_ ? 0 : -1);
  }
  c->dirty_ = false;
  c->registered_ = false;
  c->findable_ = false;
}

void Physics2D::ReleaseAll() {
  for (BoxCollider2D* c : colliders_) {
    c->dirty_ = false;
    c->registered_ = false;
    c->findable_ = false;
  }
  colliders_.clear();
  shapes_.clear();
  pending_.clear();
}

// The box sits on the world centre of the collider (offset included, through the object's
// whole transform), turned by the object's world z angle.
void Physics2D::Sync(BoxCollider2D* c) {
  Shape& shape = shapes_[c->slot_];
  c->synced_ = true;
  c->findable_ = c->IsActiveAndEnabled();
  shape.findable = c->findable_;
  if (!c->findable_) return;
  const GameObject::Pose pose = c->gameObject()->WorldPose({c->offset.x, c->offset.y, 0});
  c->syncedHalf = HalfExtents(*c, pose.scale);
  c->syncedSize = c->size;
  c->syncedOffset = c->offset;
  // The angle wants atan2, sine and cosine; most moves are translations, so it is kept with
  // its rotation.
  if (!(pose.rotation == c->syncedRotation)) {
    c->syncedRotation = pose.rotation;
    c->rotationAngle = pose.rotation.EulerAngles().z * kDeg2Rad;
    shape.cosA = Cos(c->rotationAngle);
    shape.sinA = Sin(c->rotationAngle);
  }
  c->syncedPos = pose.point;
  c->syncedAngle = c->rotationAngle;
  shape.cx = pose.point.x;
  shape.cy = pose.point.y;
  shape.hx = c->syncedHalf.x;
  shape.hy = c->syncedHalf.y;
  shape.radius = c->syncedHalf.Length();
}

bool Physics2D::Reachable(BoxCollider2D* c, const Box& reach) const {
  // Enabling, disabling and resizing are applied at once; only plain moves wait.
  if (!c->synced_ || !c->findable_ || !c->IsActiveAndEnabled()) return true;
  if (!(c->size == c->syncedSize) || !(c->offset == c->syncedOffset)) return true;
  if (c->poseEpoch_ != poseEpoch_) {
    // The turn plays no part here: the test is by the radius round the box.
    const GameObject* o = c->gameObject();
    c->pendingPos = o->TransformPoint({c->offset.x, c->offset.y, 0});
    c->pendingHalf = HalfExtents(*c, o->LossyScale());
    c->poseEpoch_ = poseEpoch_;
  }
  if (!(c->pendingHalf == c->syncedHalf)) return true;
  // Any turn of a box with half extents h fits in the square of half-side |h|.
  const float r = c->syncedHalf.Length() + kSlack;
  return Overlaps(reach.minX, reach.minY, reach.maxX, reach.maxY, c->pendingPos.xy(), r) ||
         Overlaps(reach.minX, reach.minY, reach.maxX, reach.maxY, c->syncedPos.xy(), r);
}

void Physics2D::SyncPending(const Box& reach) {
  // Compacted in place, so the list keeps its capacity.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    BoxCollider2D* c = pending_[i];
    if (Reachable(c, reach)) {
      Sync(c);
      SetWaiting(c, false);
    } else {
      pending_[kept++] = c;
    }
  }
  pending_.resize(kept);
  // Moves and (de)activations queue themselves; size and offset are plain fields, so once a
  // frame every collider is checked for a change to them.
  if (fullSyncDue_) {
    for (BoxCollider2D* c : colliders_) {
      if (c->findable_ && (!(c->size == c->syncedSize) || !(c->offset == c->syncedOffset))) Sync(c);
    }
  }
  fullSyncDue_ = false;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  const float len = direction.Length();
  const bool cast = distance > 0 && len > 0;
  const float reach = cast ? std::min(distance, kMaxDistance) : 0.0f;
  const Vec2 end = cast ? origin + direction * (reach / len) : origin;
  const Box box{std::min(origin.x, end.x), std::min(origin.y, end.y), std::max(origin.x, end.x),
                std::max(origin.y, end.y)};
  SyncPending(box);

  // One sweep: the first box (in registration order) that holds the origin wins outright;
  // a box that holds it lies within its radius of it, and the origin is in the reach.
  BoxCollider2D* best = nullptr;
  float bestFraction = 2;
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    const Shape& s = shapes_[i];
    if (!s.findable || !Overlaps(box.minX, box.minY, box.maxX, box.maxY, {s.cx, s.cy}, s.radius + kSlack)) continue;
    if (Holds(s, origin)) return {colliders_[i], colliders_[i]->gameObject(), origin, 0};
    if (!cast || !Overlaps(box.minX, box.minY, box.maxX, box.maxY, {s.cx, s.cy}, s.radius)) continue;
    const float f = EntryFraction(s, origin, end);
    if (f >= 0 && f < bestFraction) {
      best = colliders_[i];
      bestFraction = f;
    }
  }
  if (best == nullptr) return {};
  const Vec2 point = origin * (1.0f - bestFraction) + end * bestFraction;
  return {best, best->gameObject(), point, bestFraction * reach};
}

}  // namespace eng
