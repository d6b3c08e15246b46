/*
 * Launches stars from a fixed pool and takes them back. A press of either button dequeues an idle
 * star, aims it and switches it on; when the star hits something or leaves the screen, its
 * OnTOColide event leads to ReturnTOToPool, which switches it off and queues it again. The queue
 * holds idle stars, while throwOBJ and throwDictionary hold the whole pool, so skin and tail
 * changes reach flying and idle stars alike.
 */
#include "throwing/ThrowObjectController.h"

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "field/MoveLineController.h"
#include "fx/AudioController.h"
#include "throwing/ThrowObject.h"
#include "ui/LootBoxController.h"
#include "ui/TailController.h"
#include "ui/UIController.h"

namespace sw {

std::unordered_map<eng::GameObject*, ThrowObject*> ThrowObjectController::throwDictionary;

namespace {

constexpr float kCharacterScaleX = 0.65f;

// Distance from the screen's centre to the right column; the stars' speed is scaled by it.
float RightColumnX() {
  MoveLineController* line = MoveLineController::instance;
  // Zero means no column is known, and SetLineDistance then leaves the star's speed as it is.
  if (line == nullptr || line->moveLineTransform[0][1] == nullptr) return 0;
  return line->moveLineTransform[0][1]->Position().x;
}

}  // namespace

void ThrowObjectController::Awake() {
  // The pool's map is a static of the design's, and belongs to this scene only.
  if (Register()) scene().AddTeardown([] { throwDictionary.clear(); });
}

void ThrowObjectController::Start() {
  if (leftB != nullptr) leftB->onClick.Subscribe([this] { ClickLeft(); });
  if (rightB != nullptr) rightB->onClick.Subscribe([this] { ClickRight(); });
  BuildPool();
  starReturns_ = ThrowObject::OnTOColide.Connect([this](eng::GameObject* go) { ReturnTOToPool(go); });
}

void ThrowObjectController::BuildPool() {
  const int count = countObjectsSpawn > 0 ? countObjectsSpawn : 0;
  throwQueue.Clear();
  throwQueue.Reserve(static_cast<std::size_t>(count));
  throwDictionary.clear();
  throwOBJ.clear();
  poolsGO_ = scene().Find("[POOLS]");
  if (poolsGO_ == nullptr) poolsGO_ = scene().CreateObject("[POOLS]");
  poolGO = scene().CreateObject("Pool: throw");
  poolGO->SetParent(poolsGO_, true);
  const float lineDistance = RightColumnX();
  for (int i = 0; i < count; ++i) {
    eng::GameObject* go = scene().Instantiate(throwPrefab, poolGO);
    ThrowObject* star = go != nullptr ? go->GetComponent<ThrowObject>() : nullptr;
    // An object without the component is left out, so the pool can be smaller than the count asked
    // for.
    if (star == nullptr) continue;
    // Must run once per star, as it divides the speed in place: at a distance of 2.5 a speed of 10
    // becomes 4, and a second call would make it 1.6.
    star->SetLineDistance(lineDistance);
    go->SetActive(false);
    throwOBJ.push_back(star);
    throwDictionary[go] = star;
    throwQueue.Enqueue(go);
  }
}

void ThrowObjectController::ClickLeft() { Click(false); }
void ThrowObjectController::ClickRight() { Click(true); }

// Everything after the launch runs even when the pool was empty.
void ThrowObjectController::Click(bool directRight) {
  GameCore::Notify(directRight ? PlayAction::Right : PlayAction::Left);
  SpawnThrowObject(directRight);
  if (character != nullptr) {
    const eng::Vec3 s = character->LocalScale();
    character->SetLocalScale({directRight ? kCharacterScaleX : -kCharacterScaleX, s.y, 1});
  }
  if (characterAnimator != nullptr) characterAnimator->SetTrigger("Throw");
  // Runs on every press, not just the first, so StartGame has to bear repeated calls.
  GameCore::instance->StartGame();
  UIController* ui = UIController::instance;
  if (ui != nullptr && ui->tutorial != nullptr && ui->tutorial->ActiveSelf()) ui->tutorial->SetActive(false);
}

// No star is created here: when all are flying the press launches nothing, so the pool's size
// limits the stars in flight.
void ThrowObjectController::SpawnThrowObject(bool directRight) {
  eng::GameObject* go = throwQueue.Dequeue();
  if (go == nullptr) return;
  auto it = throwDictionary.find(go);
  if (it == throwDictionary.end()) return;
  ThrowObject* star = it->second;
  if (spawnPoint != nullptr) go->SetPosition(spawnPoint->Position());
  go->SetActive(true);
  // Set before SetVectorRaycast, which reads it for the sign of its x.
  star->Scale = directRight ? 1 : -1;
  star->SetVectorRaycast();
  // The half turn about the vertical axis mirrors the star, so its own x axis points left.
  go->SetEulerAngles(directRight ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 180, 0});
  AudioController::instance->ThrowSound();
}

// A star that is already idle is not queued twice: it would then fly twice at once.
void ThrowObjectController::ReturnTOToPool(eng::GameObject* go) {
  if (go == nullptr || !go->ActiveSelf() || throwDictionary.count(go) == 0) return;
  // The active flag is what tells a flying star from an idle one, so switching off and queueing
  // must stay together.
  go->SetActive(false);
  go->SetPosition(poolGO != nullptr ? poolGO->Position() : eng::Vec3{});
  throwQueue.Enqueue(go);
}

// Walks the whole pool; ReturnTOToPool skips the stars that are already idle.
void ThrowObjectController::ReturnFlyingToPool() {
  for (ThrowObject* star : throwOBJ) ReturnTOToPool(star->gameObject());
}

bool ThrowObjectController::ActiveSpriteAtIndex(int index) {
  LootBoxController* loot = LootBoxController::instance;
  // ValidSkin has to come first, since the index is used on the array right after. A refused index
  // changes and saves nothing.
  if (!ValidSkin(index) || loot == nullptr || !loot->isActiveSprite[static_cast<std::size_t>(index)]) return false;
  const std::size_t i = static_cast<std::size_t>(index);
  // These two skins do not spin. SetRotation gives them their fixed tilt, which also replaces any
  // angle left over from a spinning skin.
  const bool stands = index == 1 || index == 8;
  for (ThrowObject* star : throwOBJ) {
    if (star->spriteRenderer != nullptr && i < sprite.size()) star->spriteRenderer->sprite = sprite[i];
    star->isRotate = !stands;
    if (stands) star->SetRotation();
  }
  if (GameCore* core = GameCore::instance) {
    core->indexSprite = index;
    core->SaveGameValue();
  }
  return true;
}

// Works like ActiveSpriteAtIndex, but on the trails. Without a gradient for the index the trails
// keep their colours, and the choice is still saved and reported as true.
bool ThrowObjectController::ActiveTailAtIndex(int index) {
  LootBoxController* loot = LootBoxController::instance;
  if (!ValidSkin(index) || loot == nullptr || !loot->isActiveTail[static_cast<std::size_t>(index)]) return false;
  const std::size_t i = static_cast<std::size_t>(index);
  TailController* tails = TailController::instance;
  if (tails != nullptr && i < tails->tailGradients.size()) {
    for (ThrowObject* star : throwOBJ) {
      auto* trail = star->gameObject()->GetComponentInChildren<eng::TrailRenderer>(true);
      if (trail != nullptr) trail->colorGradient = tails->tailGradients[i];
    }
  }
  if (GameCore* core = GameCore::instance) {
    core->indexTail = index;
    core->SaveGameValue();
  }
  return true;
}

}  // namespace sw
