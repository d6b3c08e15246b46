#pragma once
// A black block: never breaks; a hit plays its damage clip.
#include "engine/Component.h"
#include "engine/Event.h"

namespace eng {
class Animation;
class GameObject;
}  // namespace eng

namespace sw {

class BlackBlock : public eng::Component {
 public:
  static eng::Event<eng::GameObject*> OnCollideBlackBlock;
  eng::Animation* anim = nullptr;
  void Awake() override;
  void RPool();
  void PlayAmim();
};

}  // namespace sw
