/*
 * Scrolls two line objects down while started and lifts each one above the other once it has
 * passed the bottom, then has the spawner refill it. Awake fills the table of columns that the
 * spawner reads when it places or takes back blocks.
 */
#include "field/MoveLineController.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/SpawnBlockController.h"

namespace sw {

namespace {

constexpr float kStartSpeed = 3;
constexpr float kTopSpeed = 5;
constexpr float kSpeedStep = 0.25f;
constexpr float kSegmentHeight = 10;
constexpr float kFirstSegmentY = 15;
constexpr float kRecycleY = -5;
constexpr float kColumnInset = 0.2f;

// The object itself first, then its active descendants depth-first; an inactive object hides
// its whole subtree.
void CollectActive(eng::GameObject* go, std::vector<eng::GameObject*>& out) {
  out.push_back(go);
  for (eng::GameObject* child : go->Children())
    if (child->ActiveSelf()) CollectActive(child, out);
}

void SetWorldX(eng::GameObject* go, float x) {
  if (go == nullptr) return;
  eng::Vec3 p = go->Position();
  p.x = x;
  go->SetPosition(p);
}

}  // namespace

void MoveLineController::Awake() {
  Register();
  BuildGrid();
  LayOutTallScreen();
}

void MoveLineController::BuildGrid() {
  std::vector<eng::GameObject*> list;
  for (int i = 0; i < 2; ++i) {
    list.clear();
    if (moveLine[i] != nullptr && moveLine[i]->ActiveInHierarchy()) CollectActive(moveLine[i], list);
    // Entry 0 is the line itself, so the columns are entries 1 and 2 of a depth-first walk. The
    // first column must have no active children at this point, or its child would be taken for the
    // second column.
    for (int j = 0; j < 2; ++j)
      moveLineTransform[i][j] = static_cast<std::size_t>(j + 1) < list.size() ? list[static_cast<std::size_t>(j + 1)] : nullptr;
  }
}

void MoveLineController::LayOutTallScreen() {
  const eng::Camera& camera = scene().MainCamera();
  if (camera.screenWidth <= 0) return;
  // A screen no taller than it is wide keeps the columns where the scene put them.
  if (camera.screenHeight / camera.screenWidth <= 1) return;
  const float left = camera.ScreenToWorldPoint({0, 0, 0}).x;
  for (int i = 0; i < 2; ++i) SetWorldX(moveLineTransform[i][0], left + kColumnInset);
  // Mirrors the left column about x = 0: with left at -3 the columns stand at -2.8 and 2.8.
  for (int i = 0; i < 2; ++i) SetWorldX(moveLineTransform[i][1], -kColumnInset - left);
}

void MoveLineController::Start() { MoveLinesToStartPos(); }

void MoveLineController::Update(float dt) {
  if (isStart) CheckAndMoveLine(dt);
}

void MoveLineController::StartMove() { isStart = true; }

void MoveLineController::StopMove() {
  isStart = false;
  MoveLinesToStartPos();
}

void MoveLineController::ResetSpeed() { moveSpeed = kStartSpeed; }

void MoveLineController::IncreaseSpeed() {
  // From 3 the eighth step lands exactly on 5, and further calls change nothing.
  if (moveSpeed < kTopSpeed) moveSpeed += kSpeedStep;
}

void MoveLineController::MoveLinesToStartPos() {
  startPosY = kFirstSegmentY;
  for (eng::GameObject* line : moveLine) {
    if (line != nullptr) line->SetPosition({0, startPosY, 0});
    startPosY -= kSegmentHeight;
  }
}

void MoveLineController::CheckAndMoveLine(float dt) {
  // Both lines move before either is checked, so a recycled line is placed against the other's
  // final position for this frame.
  for (eng::GameObject* line : moveLine)
    if (line != nullptr) line->Translate(eng::Vec3(0, -1, 0) * dt * moveSpeed);
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* line = moveLine[i];
    eng::GameObject* other = moveLine[1 - i];
    if (line == nullptr || other == nullptr || line->Position().y > kRecycleY) continue;
    // Measured from the other line, not from a constant, so overshoot leaves no gap: a line at
    // -5.1 with the other at 4.9 goes to 14.9. It must precede the refill, which places blocks
    // from the column's position.
    line->SetPosition({0, other->Position().y + kSegmentHeight, 0});
    if (SpawnBlockController::instance != nullptr) SpawnBlockController::instance->SpawnBlocksWithCheckCollisionNew(i, 1 - i);
  }
}

}  // namespace sw
