#include "field/ColorBlocks.h"

#include <cmath>
#include <utility>

#include "core/GameCore.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "fx/AudioController.h"
#include "fx/HitFeedback.h"

namespace sw {

eng::Event<eng::GameObject*> ColorBlocks::OnCollideWhiteBlock;

namespace {

constexpr float kSpikesHeight = 1.0f;
constexpr double kSpikesCheckPeriod = 0.25;
constexpr double kPieceFlightTime = 0.3;
constexpr float kPieceSpeedFactor = 2.0f;

eng::SpriteRenderer* RendererOf(const eng::GameObject* go) {
  return go != nullptr ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void Paint(eng::SpriteRenderer* r, eng::Color c) {
  if (r != nullptr) r->color = c;
}

}  // namespace

void ColorBlocks::Awake() {
  eng::GameObject* go = gameObject();
  pieceBlock1_ = go->Child(0);
  pieceBlock2_ = go->Child(1);
  pieceBlock1SR = RendererOf(pieceBlock1_);
  pieceBlock2SR = RendererOf(pieceBlock2_);
  glowTextureSR = RendererOf(go->Child(2));
  spriteRenderer = go->GetComponent<eng::SpriteRenderer>();
  boxCollider_ = go->GetComponent<eng::BoxCollider2D>();
  if (pieceBlock1_ != nullptr) pieceBlock1StartPos = pieceBlock1_->Position();
  if (pieceBlock2_ != nullptr) pieceBlock2StartPos = pieceBlock2_->Position();
  if (pieceBlock1_ != nullptr) pieceBlock1_->SetActive(false);
  if (pieceBlock2_ != nullptr) pieceBlock2_->SetActive(false);
}

void ColorBlocks::Update(float dt) {
  // The pieces are pictures; where they fly is seen, never played.
  if (!isBreakBlock || scene().LooksSkipped()) return;
  const float step = dt * kPieceSpeedFactor;
  if (pieceBlock1_ != nullptr) pieceBlock1_->TranslateWorld(randomVectorUp * step);
  if (pieceBlock2_ != nullptr) pieceBlock2_->TranslateWorld(randomVectorDown * step);
}

void ColorBlocks::SetColor(eng::Color color) {
  Paint(spriteRenderer, color);
  Paint(pieceBlock1SR, color);
  Paint(pieceBlock2SR, color);
  Paint(glowTextureSR, color);
}

void ColorBlocks::SpikesBreak() {
  // A block taken back mid-break never saw its flight end; left set, the flag would keep
  // the spikes from ever breaking it on this lending.
  isBreakBlock = false;
  StartRoutine(BreakBLockCour());
}

void ColorBlocks::BreakBlock(float throwPositionY) {
  if (sizeBlock <= 0) {
    BreakBlock();
    return;
  }
  const float blockY = gameObject()->Position().y;
  Split((blockY + sizeBlock / 2 - throwPositionY) / sizeBlock);
}

void ColorBlocks::BreakBlock() { Split(0.5f); }

// k is the share of the block above the split line; the pieces are one unit tall at scale 1.
void ColorBlocks::Split(float k) {
  const float upperY = 0.5f - k / 2;
  if (pieceBlock1_ != nullptr) {
    pieceBlock1_->SetLocalScale({1, k, 1});
    pieceBlock1_->SetLocalPosition({0, upperY, 1});
  }
  if (pieceBlock2_ != nullptr) {
    pieceBlock2_->SetLocalScale({1, 1 - k, 1});
    pieceBlock2_->SetLocalPosition({0, upperY - k / 2 - (1 - k) / 2, 1});
  }
  ShowChips(k);
  AdditionBreakBlock();
}

// Chips fly from where the split line meets the block's inner edge, the side the star came from.
void ColorBlocks::ShowChips(float k) {
  HitFeedback* feedback = HitFeedback::instance;
  if (feedback == nullptr || spriteRenderer == nullptr) return;
  const eng::Vec3 at = gameObject()->Position();
  const float halfWidth = std::fabs(gameObject()->LossyScale().x) * 0.5f;
  const float edgeX = at.x > 0 ? at.x - halfWidth : at.x + halfWidth;
  const float height = sizeBlock > 0 ? sizeBlock : std::fabs(gameObject()->LossyScale().y);
  feedback->BlockBroken({edgeX, at.y + height * (0.5f - k)}, spriteRenderer->color);
}

void ColorBlocks::AdditionBreakBlock() {
  if (pieceBlock1_ != nullptr) pieceBlock1_->SetActive(true);
  if (pieceBlock2_ != nullptr) pieceBlock2_->SetActive(true);
  if (boxCollider_ != nullptr) boxCollider_->SetEnabled(false);
  const eng::Color clear{0, 0, 0, 0};
  Paint(spriteRenderer, clear);
  Paint(glowTextureSR, clear);
  RandomValue();
  StartRoutine(PieceFly());
  scale = 0;
}

void ColorBlocks::RandomValue() {
  if (scale == 0) {
    randomVectorUp = {0, 0.8f, 0};
    randomVectorDown = {0, -0.8f, 0};
    return;
  }
  float lo = 0.8f * static_cast<float>(scale);
  float hi = 1.2f * static_cast<float>(scale);
  if (lo > hi) std::swap(lo, hi);
  eng::Random* random = scene().platform().Cosmetics();
  const float a = random != nullptr ? random->Range(lo, hi) : lo;
  const float b = random != nullptr ? random->Range(lo, hi) : lo;
  randomVectorUp = {a, 1, 0};
  randomVectorDown = {b, -1, 0};
}

void ColorBlocks::RPool() { OnCollideWhiteBlock.Invoke(gameObject()); }

eng::Routine ColorBlocks::PieceFly() {
  isBreakBlock = true;
  co_await eng::Wait(kPieceFlightTime);
  isBreakBlock = false;
  if (boxCollider_ != nullptr) boxCollider_->SetEnabled(true);
  if (pieceBlock1_ != nullptr) {
    pieceBlock1_->SetActive(false);
    pieceBlock1_->SetPosition(pieceBlock1StartPos);
  }
  if (pieceBlock2_ != nullptr) {
    pieceBlock2_->SetActive(false);
    pieceBlock2_->SetPosition(pieceBlock2StartPos);
  }
  // Ends the spikes check too; this routine itself stops at its next suspension, after
  // the block has asked to go back.
  StopAllRoutines();
  OnCollideWhiteBlock.Invoke(gameObject());
}

eng::Routine ColorBlocks::BreakBLockCour() {
  for (;;) {
    co_await eng::Wait(kSpikesCheckPeriod);
    if (gameObject()->Position().y < kSpikesHeight && !isBreakBlock) {
      BreakBlock();
      if (GameCore* core = GameCore::instance) {
        // The same test DecreaseLives makes: only a block that really costs a life sounds.
        const bool costsALife = core->isStartGame && !core->isImmun;
        core->DecreaseLives();
        if (costsALife && AudioController::instance != nullptr) AudioController::instance->SinkSound();
      }
      co_return;
    }
  }
}

}  // namespace sw
