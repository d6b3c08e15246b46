#pragma once
// A coloured block (white, gold, immunity, debuff): splits into two flying pieces when hit or
// when it sinks below the spikes line, then asks to go back to its pool.
#include "engine/Event.h"
#include "engine/Component.h"
#include "field/TypeBlock.h"
#include "platform/Math.h"

namespace eng {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace sw {

class ColorBlocks : public eng::Component {
 public:
  using TypeBlock = sw::TypeBlock;

  eng::SpriteRenderer* spriteRenderer = nullptr;
  TypeBlock type = TypeBlock::WhiteBlock;
  static eng::Event<eng::GameObject*> OnCollideWhiteBlock;
  float sizeBlock = 0;
  eng::SpriteRenderer* pieceBlock1SR = nullptr;
  eng::SpriteRenderer* pieceBlock2SR = nullptr;
  eng::SpriteRenderer* glowTextureSR = nullptr;
  eng::Vec3 pieceBlock1StartPos;
  eng::Vec3 pieceBlock2StartPos;
  int scale = 0;
  eng::Vec3 randomVectorUp;
  eng::Vec3 randomVectorDown;
  bool isBreakBlock = false;

  eng::GameObject* pieceBlock1() const { return pieceBlock1_; }
  eng::GameObject* pieceBlock2() const { return pieceBlock2_; }
  eng::BoxCollider2D* BoxCollider() const { return boxCollider_; }

  void Awake() override;
  void Update(float dt) override;

  void SetColor(eng::Color color);
  void SpikesBreak();
  void BreakBlock(float throwPositionY);
  void RPool();

 private:
  void BreakBlock();
  void Split(float k);
  void ShowChips(float k);
  void AdditionBreakBlock();
  void RandomValue();
  eng::Routine PieceFly();
  eng::Routine BreakBLockCour();

  eng::GameObject* pieceBlock1_ = nullptr;
  eng::GameObject* pieceBlock2_ = nullptr;
  eng::BoxCollider2D* boxCollider_ = nullptr;
};

}  // namespace sw
