#pragma once
// The launcher: the two throw buttons and the pool of stars; puts the chosen skin and tail on
// every star.
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneSingleton.h"
#include "engine/Scene.h"
#include "field/GameObjectQueue.h"

namespace eng {
class Animator;
class Button;
class GameObject;
struct Sprite;
}  // namespace eng

namespace sw {

class ThrowObject;

class ThrowObjectController : public eng::SceneSingleton<ThrowObjectController> {
 public:
  eng::Button* leftB = nullptr;
  eng::Button* rightB = nullptr;
  std::vector<const eng::Sprite*> sprite;  // star skins 0..8
  eng::Template throwPrefab;
  int countObjectsSpawn = 10;
  eng::GameObject* spawnPoint = nullptr;
  eng::Animator* characterAnimator = nullptr;
  eng::GameObject* character = nullptr;
  eng::GameObject* poolGO = nullptr;
  static std::unordered_map<eng::GameObject*, ThrowObject*> throwDictionary;
  GameObjectQueue throwQueue;  // idle stars, oldest first
  std::vector<ThrowObject*> throwOBJ;

  eng::GameObject* poolsGO() const { return poolsGO_; }

  void Awake() override;
  void Start() override;

  void ClickLeft();
  void ClickRight();
  void SpawnThrowObject(bool directRight);
  void ReturnTOToPool(eng::GameObject* go);
  // Every star still in flight goes back to the pool without effect: called when a run ends,
  // so a late hit cannot score, shield or pay into the next run or over the menu.
  void ReturnFlyingToPool();
  // Both return false and change nothing for a skin that is not owned or an index outside 0..8.
  bool ActiveSpriteAtIndex(int index);
  bool ActiveTailAtIndex(int index);

 private:
  static constexpr int kSkinCount = 9;
  static bool ValidSkin(int index) { return index >= 0 && index < kSkinCount; }
  void Click(bool directRight);
  void BuildPool();
  eng::GameObject* poolsGO_ = nullptr;
  eng::Connection starReturns_;
};

}  // namespace sw
