#pragma once
// Something the scene draws. Drawn while enabled and active, in ascending sortingOrder, ties
// in creation order. UI uses sortingOrder >= kUiOrder so it is drawn on top of the field.
#include "engine/Component.h"

namespace eng {

class Image;
class Painter;

class Renderer : public Component {
 public:
  static constexpr int kUiOrder = 1000;
  int sortingOrder = 0;
  virtual void Draw(Painter& painter) = 0;
  // The renderer as an image, or null: a press looks through every renderer for images, and a
  // failed dynamic_cast compares type names.
  virtual Image* AsImage() { return nullptr; }
  void Awake() override;
  ~Renderer() override;

 private:
  bool registered_ = false;
};

}  // namespace eng
