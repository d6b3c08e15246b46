#pragma once
// One thrown star: spins, flies sideways and slightly up, casts a one-frame ray, applies the
// effect of the first block it meets and goes back to the launcher's pool.
#include "engine/Component.h"
#include "engine/Event.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace sw {

class ThrowObject : public eng::Component {
 public:
  float speed = 10;
  int Scale = 1;
  static eng::Event<eng::GameObject*> OnTOColide;
  float borderXCamera = 0;
  eng::SpriteRenderer* spriteRenderer = nullptr;
  eng::GameObject* spriteRendererTransform = nullptr;
  eng::Vec2 moveVector{1, 0.2f};
  eng::Vec3 moveVectorRaycast;
  bool isRotate = false;

  float LineDistance() const { return lineDistance_; }
  void SetLineDistance(float d);
  bool IsRotate() const { return isRotate; }
  void SetIsRotate(bool r) { isRotate = r; }
  eng::Vec2 MoveVector() const { return moveVector; }
  void SetMoveVector(eng::Vec2 v) { moveVector = v; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  void SetVectorRaycast();
  void SetRotation();

 private:
  static constexpr float kStepFactor = 2.45f;
  static constexpr float kSpinFactor = 150;
  static constexpr float kTiltDegrees = 12;
  void Spin(float dt);
  // True when the star has gone back to its pool.
  bool ReturnIfOffScreen();
  void HitTest(float length);
  void HitColorBlock(eng::GameObject* hitObject, float hitY);
  void HitBlackBlock(eng::GameObject* hitObject);
  float lineDistance_ = 0;
};

}  // namespace sw
