#include "throwing/ThrowObject.h"

#include <cmath>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "field/BlackBlock.h"
#include "field/ColorBlocks.h"
#include "fx/AudioController.h"
#include "fx/FXController.h"
#include "fx/HitFeedback.h"

namespace sw {

eng::Event<eng::GameObject*> ThrowObject::OnTOColide;

namespace {

// The collider may sit on a child of the block; the block's component is on it or above.
template <typename T>
T* FindUp(eng::GameObject* go) {
  for (; go != nullptr; go = go->Parent()) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

void CountUp(GameCore& core, int (GameCore::*get)() const, void (GameCore::*set)(int)) {
  (core.*set)((core.*get)() + 1);
}

}  // namespace

// A zero distance would make the speed infinite; such a star keeps its speed instead.
void ThrowObject::SetLineDistance(float d) {
  lineDistance_ = d;
  if (d > 0) speed /= d;
}

void ThrowObject::Awake() {
  spriteRendererTransform = gameObject()->Child(1);
  spriteRenderer = spriteRendererTransform != nullptr ? spriteRendererTransform->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void ThrowObject::Start() { borderXCamera = scene().MainCamera().ScreenToWorldPoint({0, 0, 0}).x; }

void ThrowObject::Update(float dt) {
  const float length = dt * speed * kStepFactor;
  Spin(dt);
  gameObject()->Translate({moveVector.x * length, moveVector.y * length, 0});
  if (ReturnIfOffScreen()) return;
  HitTest(length);
}

void ThrowObject::SetVectorRaycast() { moveVectorRaycast = {static_cast<float>(-Scale), -moveVector.y, 0}; }

void ThrowObject::SetRotation() {
  if (spriteRendererTransform != nullptr) spriteRendererTransform->SetLocalEulerAngles({0, 0, kTiltDegrees});
}

// Negative about the axis toward the viewer: clockwise on screen, mirrored for left throws.
void ThrowObject::Spin(float dt) {
  // Only the picture turns: the star flies along its own unturned axes.
  if (!isRotate || spriteRendererTransform == nullptr || scene().LooksSkipped()) return;
  const eng::Quat turn = eng::Quat::Euler({0, 0, -speed * dt * kSpinFactor});
  spriteRendererTransform->SetLocalRotation(spriteRendererTransform->LocalRotation() * turn);
}

bool ThrowObject::ReturnIfOffScreen() {
  if (std::fabs(gameObject()->Position().x) < std::fabs(borderXCamera) + 1) return false;
  OnTOColide.Invoke(gameObject());
  return true;
}

// The ray always points along (1, 0.2) in world axes: ahead of a right throw, back over the
// stretch just crossed for a left one. Both cover exactly one frame's move.
void ThrowObject::HitTest(float length) {
  const eng::Vec3 pos = gameObject()->Position();
  const eng::RaycastHit2D hit = scene().Physics().Raycast(pos.xy(), moveVector, length);
  if (!hit) return;
  if (hit.object->tag == "ColorBlock") {
    HitColorBlock(hit.object, hit.point.y);
  } else if (hit.object->tag == "BlackBlock") {
    HitBlackBlock(hit.object);
  }
  OnTOColide.Invoke(gameObject());
}

void ThrowObject::HitColorBlock(eng::GameObject* hitObject, float hitY) {
  ColorBlocks* block = FindUp<ColorBlocks>(hitObject);
  if (block == nullptr) return;
  GameCore* core = GameCore::instance;
  AudioController* audio = AudioController::instance;
  FXController* fx = FXController::instance;
  if (core != nullptr) core->AddScore(8);
  if (audio != nullptr) audio->BreakBlockSound();
  // Four separate tests, each reading the type afresh, as the effects may run game code.
  if (block->type == TypeBlock::WhiteBlock && core != nullptr) {
    CountUp(*core, &GameCore::BreakWhiteBlock, &GameCore::SetBreakWhiteBlock);
  }
  if (block->type == TypeBlock::GoldBlock) {
    if (core != nullptr) CountUp(*core, &GameCore::BreakGoldBlock, &GameCore::SetBreakGoldBlock);
    if (audio != nullptr) audio->CoinSound();
    if (core != nullptr) core->IncreaseMoney(1);
  }
  if (block->type == TypeBlock::ImmunBlock) {
    if (core != nullptr) CountUp(*core, &GameCore::BreakImmunBlock, &GameCore::SetBreakImmunBlock);
    if (fx != nullptr) fx->StartImmunParticle(6);
  }
  if (block->type == TypeBlock::DebuffBlock) {
    if (core != nullptr) CountUp(*core, &GameCore::BreakDebuffBlock, &GameCore::SetBreakDebuffBlock);
    if (fx != nullptr) fx->StartDebuffParticle(6);
  }
  const bool gold = block->type == TypeBlock::GoldBlock;
  block->scale = Scale;
  block->BreakBlock(hitY);
  if (HitFeedback* feedback = HitFeedback::instance) {
    // The "+8" stands inside the column's edge, where the star met the block.
    const eng::Vec3 at = block->gameObject()->Position();
    const float inward = at.x > 0 ? -1.0f : 1.0f;
    feedback->BlockHit({at.x + inward * (std::fabs(block->gameObject()->LossyScale().x) * 0.5f + 0.3f), hitY}, gold);
  }
}

void ThrowObject::HitBlackBlock(eng::GameObject* hitObject) {
  AudioController::instance->BlackBlockSound();
  if (BlackBlock* black = FindUp<BlackBlock>(hitObject)) black->PlayAmim();
  GameCore::instance->DecreaseLives();
}

}  // namespace sw
