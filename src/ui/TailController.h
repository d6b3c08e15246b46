#pragma once
// The tail skins: one trail gradient and one icon per tail.
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/Gradient.h"

namespace eng {
struct Sprite;
}

namespace sw {

class TailController : public eng::SceneSingleton<TailController> {
 public:
  std::vector<eng::Gradient> tailGradients;
  std::vector<const eng::Sprite*> tailSprite;
  void Awake() override;
};

}  // namespace sw
