#pragma once
// A scene object: name, tag, active flag, transform and components. Owned by its Scene;
// objects are never destroyed while the scene lives, so pointers to them stay valid.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {

class BoxCollider2D;
class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string tag;

  // Activity. Deactivating stops every routine of the object and its descendants.
  bool ActiveSelf() const { return activeSelf_; }
  // Kept up to date on (de)activation and re-parenting, so asking costs nothing.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy. SetParent appends as the last child; keepWorld keeps position, rotation and
  // scale on screen (scale through the parents' lossy scale, which is exact for the
  // unrotated parents the game uses).
  GameObject* Parent() const { return parent_; }
  void SetParent(GameObject* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  const std::vector<GameObject*>& Children() const { return children_; }
  // Room for this many children, so re-parenting into this object never allocates.
  void ReserveChildren(int count) { children_.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
  int SiblingIndex() const;
  // Depth-first search of the descendants (not this object) by name.
  GameObject* FindChild(std::string_view name) const;

  // Local transform.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TransformChanged(kPosition, kPosition);
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    LocalShapeChanged();
    TransformChanged(kScale, kScale | kPosition);
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    LocalShapeChanged();
    TransformChanged(kRotation, kRotation | kPosition);
  }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // World transform, derived through the parents and kept until this object or one above it
  // changes: the cached value is the very one a fresh walk would give, bit for bit.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 worldDegrees) { SetRotation(Quat::Euler(worldDegrees)); }
  Vec3 LossyScale() const;
  Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
  // Moves by delta given in this object's own axes (rotation only, not scale).
  void Translate(Vec3 delta);
  // Moves by delta given in world axes.
  void TranslateWorld(Vec3 delta) { SetPosition(Position() + delta); }
  Vec3 TransformPoint(Vec3 local) const;
  // TransformPoint, Rotation and LossyScale at once, in one walk up the parents (the
  // physics sync wants all three for every moved collider).
  struct Pose {
    Vec3 point;
    Quat rotation;
    Vec3 scale;
  };
  Pose WorldPose(Vec3 local) const;
  // A zero scale on an axis maps that axis to 0 rather than dividing by zero.
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Components.
  template <typename T, typename... A>
  T* AddComponent(A&&... args);
  template <typename T>
  T* GetComponent() const;
  // This object first, then descendants depth-first; inactive ones only if includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<Component*>& Components() const { return componentPtrs_; }

 private:
  friend class Scene;
  friend class Component;
  friend class Physics2D;
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActivation(bool wasActive);
  // Recomputes the cached hierarchy flag of this object and its descendants.
  void RefreshActiveInHierarchy();
  // The world values this object keeps (cached_) and those kept somewhere below it (below_).
  enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7 };
  // Colliders at or under a moved object must be synced again before the next query; an
  // object with none below it pays one comparison. A change here stales `self` of this
  // object's world values and `below` of its descendants'.
  void TransformChanged(uint8_t self, uint8_t below) {
    cached_ &= static_cast<uint8_t>(~self);
    if ((below_ & below) != 0) ForgetBelow(below);
    if (collidersBelow_ > 0) CollidersMoved();
  }
  void ForgetBelow(uint8_t kinds);
  void Remember(uint8_t kind) const;
  void LocalShapeChanged() {
    plain_ = localRotation_.x == 0 && localRotation_.y == 0 && localRotation_.z == 0 && localScale_.x == 1 &&
             localScale_.y == 1 && localScale_.z == 1;
  }
  // A point in this object's space, in its parent's: with no rotation and a unit scale this is
  // one addition, the same one the full formula makes (rotating by nothing and scaling by 1
  // leave every bit as it was).
  Vec3 ToParent(Vec3 local) const {
    if (plain_) return localPosition_ + local;
    return localPosition_ + localRotation_.Rotate(localScale_.Scaled(local));
  }
  // Every collider here and below stands elsewhere now: the ones synced since they last moved
  // are queued; a subtree whose colliders all wait already is not walked (a segment of blocks
  // moves every frame, its blocks are synced only when a ray comes near).
  void CollidersMoved();
  void MarkCollidersDirty();
  void AddCollidersBelow(int all, int clean);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  // GetComponent's latest answers, by type: the same objects are asked for the same
  // components frame after frame, and each dynamic_cast that fails compares type names as
  // strings. Adding or removing a component forgets them.
  template <typename T>
  static constexpr char kTypeKey = 0;
  struct Found {
    const void* type = nullptr;
    void* component = nullptr;
  };
  void ForgetFound() const { found_.fill(Found{}); }
  mutable std::array<Found, 2> found_{};
  mutable uint8_t foundNext_ = 0;

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int collidersBelow_ = 0;  // registered colliders on this object and its descendants
  int cleanBelow_ = 0;      // of those, the ones not waiting to be synced
  std::vector<BoxCollider2D*> colliders_;  // of those, the ones on this object itself
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  bool plain_ = true;  // no rotation and a unit scale
  mutable uint8_t cached_ = 0;
  mutable uint8_t below_ = 0;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> componentPtrs_;
};

template <typename T, typename... A>
T* GameObject::AddComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  const void* type = &kTypeKey<T>;
  for (const Found& f : found_) {
    if (f.type == type) return static_cast<T*>(f.component);
  }
  T* result = nullptr;
  for (Component* c : componentPtrs_) {
    if (c->Destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      result = t;
      break;
    }
  }
  found_[foundNext_] = {type, result};
  foundNext_ = static_cast<uint8_t>((foundNext_ + 1) % found_.size());
  return result;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  if (!includeInactive && !ActiveInHierarchy()) return;
  CollectInChildren(out, includeInactive);
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : componentPtrs_) {
    if (c->Destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  for (GameObject* child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    child->CollectInChildren(out, includeInactive);
  }
}

}  // namespace eng
