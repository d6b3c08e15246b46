#pragma once
#include <cstdint>
// Behaviour attached to a scene object. The scene calls Awake once (when the object is first
// active), Start once (after every object of the scene was created, or before the first frame
// step of an object that was inactive until then), then Update every frame while active.
#include "engine/Routine.h"

namespace eng {

class GameObject;
class Scene;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void Start() {}
  // The base step does nothing and marks its class as having none, so the scene stops
  // calling it (an override that calls this base would be dropped too: don't).
  virtual void Update(float dt) {
    (void)dt;
    noUpdate_ = true;
  }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // True for a component whose frame step only changes what is seen or heard (particles,
  // trails, drifting clouds, a pose): nothing of play reads what it does. A scene that is
  // never shown skips those steps (Scene::SkipLooks).
  virtual bool OnlyShows() const { return false; }

  GameObject* gameObject() const { return owner_; }
  Scene& scene() const;

  bool Enabled() const { return enabled_ && !destroyed_; }
  void SetEnabled(bool e);
  // Active and enabled: the object is active in the hierarchy and the component is enabled.
  bool IsActiveAndEnabled() const;
  // Removes this component from its object: it never runs again and is no longer found.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  // Stops every routine of this component.
  void StopAllRoutines();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool noUpdate_ = false;
  bool looksAsked_ = false;  // OnlyShows asked by a scene that skips looks
  bool parked_ = false;  // out of the scene's update list while its object is inactive
  uint32_t order_ = 0;   // creation order within the scene
};

}  // namespace eng
