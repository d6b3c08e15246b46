/*
 * Keeps the tree of objects: activity, transforms, collider counts and attached components. World
 * values are worked out through the parents on demand and marked in cached_, while below_ tells an
 * object which kinds are kept beneath it, so a change walks down only where it matters. A change
 * of activity first settles the flags of the subtree and then tells the scene. Collider counts are
 * summed up the parent chain, which lets a moved object skip subtrees with nothing to mark.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"

namespace eng {

namespace {

float SafeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

Vec3 SafeDivide(Vec3 a, Vec3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }

// Erasing keeps the order of the rest, which SiblingIndex and the depth-first searches depend on.
void RemoveFrom(std::vector<GameObject*>& list, const GameObject* o) {
  auto it = std::find(list.begin(), list.end(), o);
  if (it != list.end()) list.erase(it);
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  PropagateActivation(was);
}

// Every flag of the subtree is right before any OnEnable/OnDisable runs, so a callback that
// (de)activates something again sees, and leaves, a consistent tree.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Descendants depend on what is above them only through this flag, so an unchanged flag ends the
  // walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::PropagateActivation(bool wasActive) {
  if (ActiveInHierarchy() == wasActive) return;
  if (wasActive) {
    scene_->Deactivated(this);
  } else {
    scene_->Unpark(this);
    scene_->Activated(this);
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // A parent inside our own subtree would make a cycle.
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;
  }
  // All four are read while parent_ is still the old one, since each is derived through it.
  const bool wasActive = ActiveInHierarchy();
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  // Nothing here or below may keep a value worked out under the old parent.
  cached_ = 0;
  if (below_ != 0) ForgetBelow(kAll);
  RemoveFrom(parent_ != nullptr ? parent_->children_ : scene_->roots_, this);
  // The old ancestors give up the counts of the whole subtree and the new ones take them on, so
  // each total still covers everything below it.
  if (parent_ != nullptr) parent_->AddCollidersBelow(-collidersBelow_, -cleanBelow_);
  parent_ = parent;
  if (parent_ != nullptr) parent_->AddCollidersBelow(collidersBelow_, cleanBelow_);
  (parent_ != nullptr ? parent_->children_ : scene_->roots_).push_back(this);
  RefreshActiveInHierarchy();

  if (keepWorld) {
    if (parent_ == nullptr) {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    } else {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = parent_->Rotation().Inverse() * worldRot;
      // World scale 2 under a parent of lossy scale 4 gives a local 0.5; a parent scale of 0 gives
      // 0.
      localScale_ = SafeDivide(worldScale, parent_->LossyScale());
    }
    LocalShapeChanged();
  }
  TransformChanged(kAll, kAll);
  // Comes last, so whatever the scene runs in response finds the new parent, flags and transform
  // in place.
  PropagateActivation(wasActive);
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int GameObject::SiblingIndex() const {
  const std::vector<GameObject*>& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    if (GameObject* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

// Careful: a descendant may keep a value only while every object above it says so in
// below_, or a change up there would not reach it.
void GameObject::Remember(uint8_t kind) const {
  cached_ |= kind;
  // The climb can stop at the first ancestor that has the bit, because every object above that one
  // has it too.
  for (const GameObject* p = parent_; p != nullptr && (p->below_ & kind) == 0; p = p->parent_) p->below_ |= kind;
}

void GameObject::ForgetBelow(uint8_t kinds) {
  // Only kinds really kept below are carried on: kinds 3 (position and rotation) against a below_
  // of 1 gives reach 1, and children without that bit in below_ are not entered.
  const uint8_t reach = below_ & kinds;
  below_ &= static_cast<uint8_t>(~kinds);
  for (GameObject* child : children_) {
    child->cached_ &= static_cast<uint8_t>(~reach);
    if ((child->below_ & reach) != 0) child->ForgetBelow(reach);
  }
}

Vec3 GameObject::Position() const {
  if ((cached_ & kPosition) == 0) {
    worldPosition_ = parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
    Remember(kPosition);
  }
  return worldPosition_;
}

void GameObject::SetPosition(Vec3 world) {
  // Under a parent with a zero scale on an axis the local value there becomes 0, so the requested
  // position is not reached on that axis.
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  TransformChanged(kPosition, kPosition);
}

Quat GameObject::Rotation() const {
  if ((cached_ & kRotation) == 0) {
    worldRotation_ = parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
    Remember(kRotation);
  }
  return worldRotation_;
}

void GameObject::SetRotation(Quat world) { SetLocalRotation(parent_ != nullptr ? parent_->Rotation().Inverse() * world : world); }

Vec3 GameObject::LossyScale() const {
  if ((cached_ & kScale) == 0) {
    // Multiplied axis by axis, without regard to rotation: parent (2, 1, 1) and local (3, 1, 1)
    // give (6, 1, 1).
    worldScale_ = parent_ != nullptr ? parent_->LossyScale().Scaled(localScale_) : localScale_;
    Remember(kScale);
  }
  return worldScale_;
}

void GameObject::Translate(Vec3 delta) { SetPosition(Position() + Rotation().Rotate(delta)); }

Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) p = o->ToParent(p);
  return p;
}

GameObject::Pose GameObject::WorldPose(Vec3 local) const { return {TransformPoint(local), Rotation(), LossyScale()}; }

// Recurses to the root first, then undoes each level in the reverse order of ToParent: offset,
// rotation, scale. With offset 1 and scale 2, a parent-space 7 becomes (7 - 1) / 2 = 3.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  if (plain_) return inParent - localPosition_;
  const Vec3 unrotated = localRotation_.Inverse().Rotate(inParent - localPosition_);
  return SafeDivide(unrotated, localScale_);
}

void GameObject::CollidersMoved() {
  scene_->Physics().PosesMoved();
  if (cleanBelow_ > 0) MarkCollidersDirty();
}

void GameObject::MarkCollidersDirty() {
  for (BoxCollider2D* collider : colliders_) collider->MarkDirty();
  for (GameObject* child : children_) {
    // Read again for each child, so the loop ends as soon as no clean collider is left in this
    // subtree.
    if (cleanBelow_ == 0) return;
    if (child->cleanBelow_ > 0) child->MarkCollidersDirty();
  }
}

// Starts at this object, so its own totals include its own colliders; the amounts are signed, and
// SetParent passes negative ones to take a subtree out.
void GameObject::AddCollidersBelow(int all, int clean) {
  for (GameObject* o = this; o != nullptr; o = o->parent_) {
    o->collidersBelow_ += all;
    o->cleanBelow_ += clean;
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  // A remembered null for this component's type would otherwise hide it from GetComponent.
  ForgetFound();
  components_.push_back(std::move(c));
  componentPtrs_.push_back(raw);
  // Told last, when the owner is set and both lists hold the component; components_ owns it and
  // componentPtrs_ only points to it.
  scene_->OnComponentAdded(raw);
}

}  // namespace eng
