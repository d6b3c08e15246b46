#include "engine/GameObject.h"

#include <algorithm>

#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"

namespace eng {

namespace {

float SafeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

Vec3 SafeDivide(Vec3 a, Vec3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }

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
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::PropagateActivation(bool wasActive) {
  if (ActiveInHierarchy() == wasActive) return;
  if (wasActive) {
    scene_->Deactivated(this);
  } else {
    scene_->Activated(this);
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // A parent inside our own subtree would make a cycle.
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;
  }
  const bool wasActive = ActiveInHierarchy();
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  RemoveFrom(parent_ != nullptr ? parent_->children_ : scene_->roots_, this);
  if (parent_ != nullptr) parent_->AddCollidersBelow(-collidersBelow_);
  parent_ = parent;
  if (parent_ != nullptr) parent_->AddCollidersBelow(collidersBelow_);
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
      localScale_ = SafeDivide(worldScale, parent_->LossyScale());
    }
  }
  TransformChanged();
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

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    if (GameObject* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

Vec3 GameObject::Position() const { return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  TransformChanged();
}

Quat GameObject::Rotation() const { return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_; }

void GameObject::SetRotation(Quat world) {
  localRotation_ = parent_ != nullptr ? parent_->Rotation().Inverse() * world : world;
  TransformChanged();
}

Vec3 GameObject::LossyScale() const {
  return parent_ != nullptr ? parent_->LossyScale().Scaled(localScale_) : localScale_;
}

void GameObject::Translate(Vec3 delta) { SetPosition(Position() + Rotation().Rotate(delta)); }

Vec3 GameObject::TransformPoint(Vec3 local) const {
  const Vec3 inParent = localPosition_ + localRotation_.Rotate(localScale_.Scaled(local));
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

GameObject::Pose GameObject::WorldPose(Vec3 local) const {
  const Vec3 inParent = localPosition_ + localRotation_.Rotate(localScale_.Scaled(local));
  if (parent_ == nullptr) return {inParent, localRotation_, localScale_};
  const Pose above = parent_->WorldPose(inParent);
  return {above.point, above.rotation * localRotation_, above.scale.Scaled(localScale_)};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation_.Inverse().Rotate(inParent - localPosition_);
  return SafeDivide(unrotated, localScale_);
}

void GameObject::MarkCollidersDirty() {
  for (BoxCollider2D* collider : colliders_) collider->MarkDirty();
  if (collidersBelow_ == static_cast<int>(colliders_.size())) return;
  for (GameObject* child : children_) child->TransformChanged();
}

void GameObject::AddCollidersBelow(int delta) {
  for (GameObject* o = this; o != nullptr; o = o->parent_) o->collidersBelow_ += delta;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  componentPtrs_.push_back(raw);
  scene_->OnComponentAdded(raw);
}

}  // namespace eng
