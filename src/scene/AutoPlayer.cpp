#include "scene/AutoPlayer.h"

#include <cmath>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "field/BlackBlock.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "scene/MainScene.h"
#include "scene/TapTargets.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/UIController.h"

namespace sw {

namespace {

constexpr float kStarSideSpeed = 24.5f;  // x sideways units per second, times 1 / x
constexpr float kRise = 0.2f;            // per unit of sideways travel
constexpr float kEdgeMargin = 0.15f;

bool MenuTakesTouches(const UIController& ui) {
  if (ui.startButton == nullptr) return false;
  const eng::Image* image = ui.startButton->TargetImage();
  if (image == nullptr || !image->raycastTarget || !image->IsActiveAndEnabled()) return false;
  for (const eng::Image* b : ui.allButton) {
    if (b != nullptr && !b->raycastTarget) return false;
  }
  return true;
}

void TapTarget(eng::Scene& scene, const char* target) {
  eng::Vec2 pixel;
  if (FindTapTarget(scene, target, &pixel)) scene.Tap(pixel);
}

}  // namespace

void AutoPlayer::Step(eng::Scene& scene) {
  GameCore* core = GameCore::instance;
  if (core == nullptr) return;
  if (!core->isStartGame) {
    PressStartIfMenuWaits(scene);
    return;
  }
  ThrowIfWorthIt(scene, 0);
  ThrowIfWorthIt(scene, 1);
}

void AutoPlayer::PressStartIfMenuWaits(eng::Scene& scene) {
  UIController* ui = UIController::instance;
  if (ui == nullptr || !MenuTakesTouches(*ui)) {
    menuSince_ = -1;
    return;
  }
  if (menuSince_ < 0) menuSince_ = scene.Time();
  if (scene.Time() - menuSince_ < kMenuLinger || scene.Time() - lastStart_ < kStartCooldown) return;
  lastStart_ = scene.Time();
  TapTarget(scene, tap::kStartButton);
}

void AutoPlayer::ThrowIfWorthIt(eng::Scene& scene, int column) {
  if (scene.Time() - lastThrow_[column] < kThrowCooldown) return;
  eng::GameObject* block = nullptr;
  if (Aim(scene, column, &block) != Target::Colour) return;
  // A star is already on its way to this block.
  if (block == lastTarget_[column] && scene.Time() - lastThrow_[column] < 4 * kThrowCooldown) return;
  lastThrow_[column] = scene.Time();
  lastTarget_[column] = block;
  TapTarget(scene, column == 0 ? tap::kLeftThrow : tap::kRightThrow);
}

// The star rises kRise per unit sideways while the column sinks during the flight, so the
// block it meets is the one standing where the star's height will be, lifted by that sink.
AutoPlayer::Target AutoPlayer::Aim(eng::Scene& scene, int column, eng::GameObject** block) const {
  (void)scene;
  MoveLineController* line = MoveLineController::instance;
  ThrowObjectController* launcher = ThrowObjectController::instance;
  if (line == nullptr || launcher == nullptr || launcher->spawnPoint == nullptr) return Target::None;
  const eng::Vec3 from = launcher->spawnPoint->Position();
  const float lineDistance = launcher->throwOBJ.empty() ? 1.0f : launcher->throwOBJ.front()->LineDistance();
  Target best = Target::None;
  float bestGap = 1e9f;
  for (auto& segment : line->moveLineTransform) {
    eng::GameObject* anchor = segment[column];
    if (anchor == nullptr) continue;
    // Each world position and scale walks the parent chain: worked out once per object.
    const float anchorX = anchor->Position().x;
    // The star meets a block at the block's near edge, not at the column's centre line.
    for (eng::GameObject* child : anchor->Children()) {
      if (!child->ActiveInHierarchy()) continue;
      const eng::Vec3 scale = child->LossyScale();
      const float nearEdge = std::fabs(anchorX - from.x) - std::fabs(scale.x) * 0.5f;
      const float flight = nearEdge * lineDistance / kStarSideSpeed;
      const float meetY = from.y + kRise * nearEdge + line->moveSpeed * flight;
      // Keep clear of the block's ends: the estimate ignores the frame step.
      const float half = std::fabs(scale.y) * 0.5f - kEdgeMargin;
      const float gap = std::fabs(child->Position().y - meetY);
      if (gap > half || gap >= bestGap) continue;
      const ColorBlocks* colour = child->GetComponent<ColorBlocks>();
      if (colour != nullptr && colour->isBreakBlock) continue;
      if (colour == nullptr && child->GetComponent<BlackBlock>() == nullptr) continue;
      bestGap = gap;
      best = colour != nullptr ? Target::Colour : Target::Black;
      *block = child;
    }
  }
  return best;
}

}  // namespace sw
