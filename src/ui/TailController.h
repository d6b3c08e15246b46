#pragma once
// The tail skins: one trail gradient and one icon per tail.
#include <vector>

#include "engine/Component.h"
#include "engine/Gradient.h"

namespace eng {
struct Sprite;
}

namespace sw {

class TailController : public eng::Component {
 public:
  static TailController* instance;
  std::vector<eng::Gradient> tailGradients;
  std::vector<const eng::Sprite*> tailSprite;
  void Awake() override;
};

}  // namespace sw
