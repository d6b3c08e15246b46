#pragma once
// A component class of which a scene holds one: T derives from SceneSingleton<T> and calls
// Register() at creation; T::instance then names that component until its scene is torn down,
// so no list of the game's singletons has to be kept by hand.
// Every instance is set from its creation step until the scene goes. Code that only runs in a
// scene that builds the other class too (the UI, the pause card and the services always come
// with the whole game) takes T::instance as given; a check for null is left only where a part
// of the scene is built without T (the field's and the throws' own tests and benchmarks build
// those alone), or where a shell calls in from outside the scene.
#include "engine/Component.h"
#include "engine/Scene.h"

namespace eng {

template <typename T>
class SceneSingleton : public Component {
 public:
  static inline T* instance = nullptr;

 protected:
  // What a second component of the class does at creation.
  enum class Second { RemovesItself, TakesOver };

  // True when this component is now T::instance. A second one removes itself (and the caller
  // decides whether its creation step goes on), or, where the class allows it, takes over.
  bool Register(Second second = Second::RemovesItself) {
    T* self = static_cast<T*>(this);
    if (instance == self) return true;
    if (instance != nullptr && second == Second::RemovesItself) {
      Destroy();
      return false;
    }
    instance = self;
    // Only while it is still this one: a scene torn down late must not clear a newer scene's.
    scene().AddTeardown([self] {
      if (instance == self) instance = nullptr;
    });
    return true;
  }
};

}  // namespace eng
