#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace eng {

namespace {

constexpr float kMinHalfExtent = 0.001f;
// Box2D works in floats; an "infinite" ray is clipped to a length far beyond any scene.
constexpr float kMaxDistance = 1e5f;

BoxCollider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer); }

// Of the enabled colliders whose box holds the point, the first registered: the broad phase
// reports them in tree order, which must not decide between overlapping blocks.
class FirstContainingQuery : public b2QueryCallback {
 public:
  explicit FirstContainingQuery(b2Vec2 point) : point_(point) {}
  bool ReportFixture(b2Fixture* fixture) override {
    BoxCollider2D* c = ColliderOf(fixture);
    if ((found == nullptr || c->RegistrationOrder() < found->RegistrationOrder()) && fixture->TestPoint(point_)) found = c;
    return true;
  }
  BoxCollider2D* found = nullptr;

 private:
  b2Vec2 point_;
};

class ClosestHit : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    (void)normal;
    collider = ColliderOf(fixture);
    this->point = point;
    this->fraction = fraction;
    return fraction;
  }
  BoxCollider2D* collider = nullptr;
  b2Vec2 point{0, 0};
  float fraction = 1;
};

}  // namespace

namespace {

// Room for every collider of the scene, so queueing never allocates during play.
constexpr std::size_t kExpectedColliders = 256;

// Box2D grows its proxy tree, move buffer and pair buffer when play first needs more, which
// for a full field comes minutes in. Boxes made once and removed grow them at load instead:
// many apart (tree and move buffer: a sync may rebuild and move every collider, each buffered
// twice), then a few on top of each other (pair buffer). One static body pairs nothing with
// itself, so no contact is ever made.
constexpr int kWarmApart = 2 * static_cast<int>(kExpectedColliders);
constexpr int kWarmOverlapping = 48;

void GrowBuffers(b2World& world) {
  b2BodyDef def;
  b2Body* warm = world.CreateBody(&def);
  b2PolygonShape box;
  for (int i = 0; i < kWarmApart; ++i) {
    box.SetAsBox(0.5f, 0.5f, b2Vec2(10.0f * static_cast<float>(i), 0), 0);
    warm->CreateFixture(&box, 0);
  }
  world.Step(0, 0, 0);
  world.DestroyBody(warm);
  warm = world.CreateBody(&def);
  box.SetAsBox(1, 1);
  for (int i = 0; i < kWarmOverlapping; ++i) warm->CreateFixture(&box, 0);
  world.Step(0, 0, 0);
  world.DestroyBody(warm);
}

}  // namespace

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  colliders_.reserve(kExpectedColliders);
  pending_.reserve(kExpectedColliders);
  GrowBuffers(*world_);
}

// Colliders may outlive the world while the scene is torn down; they must not touch it then.
Physics2D::~Physics2D() {
  for (BoxCollider2D* c : colliders_) {
    c->body_ = nullptr;
    c->fixture_ = nullptr;
    c->registered_ = false;
  }
}

void Physics2D::Register(BoxCollider2D* c) {
  if (c == nullptr || c->registered_) return;
  b2BodyDef def;
  def.type = b2_staticBody;
  c->body_ = world_->CreateBody(&def);
  c->fixture_ = nullptr;
  c->syncedHalf = {-1, -1};
  c->registered_ = true;
  c->dirty_ = false;
  c->order_ = nextOrder_++;
  colliders_.push_back(c);
  c->gameObject()->colliders_.push_back(c);
  c->gameObject()->AddCollidersBelow(1);
  Sync(c);
}

void Physics2D::QueueSync(BoxCollider2D* c) {
  c->dirty_ = true;
  pending_.push_back(c);
}

void Physics2D::Unregister(BoxCollider2D* c) {
  if (c == nullptr || !c->registered_) return;
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) colliders_.erase(it);
  if (c->dirty_) pending_.erase(std::find(pending_.begin(), pending_.end(), c));
  c->dirty_ = false;
  if (GameObject* o = c->gameObject()) {
    std::erase(o->colliders_, c);
    o->AddCollidersBelow(-1);
  }
  if (c->body_ != nullptr) world_->DestroyBody(c->body_);
  c->body_ = nullptr;
  c->fixture_ = nullptr;
  c->registered_ = false;
}

void Physics2D::ReleaseAll() {
  for (BoxCollider2D* c : colliders_) {
    if (c->body_ != nullptr) world_->DestroyBody(c->body_);
    c->body_ = nullptr;
    c->fixture_ = nullptr;
    c->dirty_ = false;
    c->registered_ = false;
  }
  colliders_.clear();
  pending_.clear();
}

// The body sits on the world centre of the box (offset included, through the object's whole
// transform), turned by the object's world z angle; the fixture is rebuilt only on resize.
void Physics2D::Sync(BoxCollider2D* c) {
  b2Body* body = c->body_;
  if (body == nullptr) return;
  if (!c->IsActiveAndEnabled()) {
    if (!body->IsEnabled()) return;
    body->SetEnabled(false);
    worldTouched_ = true;
    return;
  }
  if (!body->IsEnabled()) {
    body->SetEnabled(true);
    worldTouched_ = true;
  }

  const GameObject::Pose pose = c->gameObject()->WorldPose({c->offset.x, c->offset.y, 0});
  const Vec3 scale = pose.scale;
  const Vec2 half{std::max(kMinHalfExtent, std::fabs(c->size.x * scale.x) * 0.5f),
                  std::max(kMinHalfExtent, std::fabs(c->size.y * scale.y) * 0.5f)};
  if (c->fixture_ == nullptr || !(half == c->syncedHalf)) {
    if (c->fixture_ != nullptr) body->DestroyFixture(c->fixture_);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&fd);
    c->syncedHalf = half;
    worldTouched_ = true;
  }

  c->syncedSize = c->size;
  c->syncedOffset = c->offset;
  const Vec3 pos = pose.point;
  // The angle wants atan2; most moves are translations, so it is kept with its rotation.
  if (!(pose.rotation == c->syncedRotation)) {
    c->syncedRotation = pose.rotation;
    c->rotationAngle = pose.rotation.EulerAngles().z * kDeg2Rad;
  }
  const float angle = c->rotationAngle;
  if (pos == c->syncedPos && angle == c->syncedAngle) return;
  body->SetTransform(b2Vec2(pos.x, pos.y), angle);
  c->syncedPos = pos;
  c->syncedAngle = angle;
  worldTouched_ = true;
}

namespace {

// Whether the square of half-side r around p overlaps the box (any rotation of a box with
// half extents h fits in the square of half-side |h|).
bool Overlaps(const b2AABB& box, Vec3 p, float r) {
  return p.x + r >= box.lowerBound.x && p.x - r <= box.upperBound.x && p.y + r >= box.lowerBound.y &&
         p.y - r <= box.upperBound.y;
}

}  // namespace

bool Physics2D::Reachable(BoxCollider2D* c, const b2AABB& reach) const {
  // Enabling, disabling and resizing are applied at once; only plain moves wait.
  if (c->body_ == nullptr || c->fixture_ == nullptr || !c->body_->IsEnabled() || !c->IsActiveAndEnabled()) {
    return true;
  }
  if (!(c->size == c->syncedSize) || !(c->offset == c->syncedOffset)) return true;
  if (!c->poseKnown_) {
    const GameObject::Pose pose = c->gameObject()->WorldPose({c->offset.x, c->offset.y, 0});
    c->pendingPos = pose.point;
    c->pendingHalf = {std::max(kMinHalfExtent, std::fabs(c->size.x * pose.scale.x) * 0.5f),
                      std::max(kMinHalfExtent, std::fabs(c->size.y * pose.scale.y) * 0.5f)};
    c->poseKnown_ = true;
  }
  if (!(c->pendingHalf == c->syncedHalf)) return true;
  constexpr float kSlack = 1e-3f;
  const float r = c->syncedHalf.Length() + kSlack;
  return Overlaps(reach, c->pendingPos, r) || Overlaps(reach, c->syncedPos, r);
}

void Physics2D::SyncPending(const b2AABB& reach) {
  // Compacted in place, so the list keeps its capacity.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    BoxCollider2D* c = pending_[i];
    if (Reachable(c, reach)) {
      Sync(c);
      c->dirty_ = false;
    } else {
      pending_[kept++] = c;
    }
  }
  pending_.resize(kept);
  // Moves and (de)activations queue themselves; size and offset are plain fields, so once a
  // frame every collider is checked for a change to them.
  if (fullSyncDue_) {
    for (BoxCollider2D* c : colliders_) {
      if (!(c->size == c->syncedSize) || !(c->offset == c->syncedOffset)) Sync(c);
    }
  }
  fullSyncDue_ = false;
  if (!worldTouched_) return;
  // Static bodies never touch (Box2D pairs no static with static), so this only empties the
  // broad-phase move buffer; positions and queries are unchanged.
  world_->Step(0, 0, 0);
  worldTouched_ = false;
}

BoxCollider2D* Physics2D::FirstContaining(b2Vec2 point) const {
  FirstContainingQuery query(point);
  b2AABB box;
  box.lowerBound = point;
  box.upperBound = point;
  world_->QueryAABB(&query, box);
  return query.found;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  const b2Vec2 start(origin.x, origin.y);
  const float len = direction.Length();
  const bool cast = distance > 0 && len > 0;
  const float reach = cast ? std::min(distance, kMaxDistance) : 0.0f;
  const Vec2 end = cast ? origin + direction * (reach / len) : origin;
  b2AABB box;
  box.lowerBound = b2Vec2(std::min(origin.x, end.x), std::min(origin.y, end.y));
  box.upperBound = b2Vec2(std::max(origin.x, end.x), std::max(origin.y, end.y));
  SyncPending(box);

  if (BoxCollider2D* inside = FirstContaining(start)) return {inside, inside->gameObject(), origin, 0};
  if (!cast) return {};
  ClosestHit hit;
  world_->RayCast(&hit, start, b2Vec2(end.x, end.y));
  if (hit.collider == nullptr) return {};
  return {hit.collider, hit.collider->gameObject(), {hit.point.x, hit.point.y}, hit.fraction * reach};
}

}  // namespace eng
