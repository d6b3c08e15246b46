#pragma once
// Puts the alternative look on the ninja once the key "Skin" exists.
#include "engine/SceneSingleton.h"

namespace eng {
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace sw {

class CharacterController : public eng::SceneSingleton<CharacterController> {
 public:
  eng::SpriteRenderer* headSr = nullptr;
  eng::SpriteRenderer* bodySr = nullptr;
  eng::SpriteRenderer* leftHandSr = nullptr;
  eng::SpriteRenderer* rightHandSr = nullptr;
  eng::SpriteRenderer* leftFootSr = nullptr;
  eng::SpriteRenderer* rightFootSr = nullptr;
  const eng::Sprite* head = nullptr;
  const eng::Sprite* body = nullptr;
  const eng::Sprite* leftHand = nullptr;
  const eng::Sprite* rightHand = nullptr;
  const eng::Sprite* leftFoot = nullptr;
  const eng::Sprite* rightFoot = nullptr;

  void Awake() override;
  void EquipChar();
  void SaveSkin();
};

}  // namespace sw
