#pragma once
// Owns every block of the field: builds the two pools once, lends blocks to the conveyor's
// columns, takes them back, and decides which block stands in each slot of a column.
#include <unordered_map>

#include "engine/Event.h"
#include "engine/SceneSingleton.h"
#include "engine/Scene.h"
#include "field/GameObjectQueue.h"
#include "field/TypeBlock.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
}

namespace sw {

class ColorBlocks;

class SpawnBlockController : public eng::SceneSingleton<SpawnBlockController> {
 public:
  using TypeBlock = sw::TypeBlock;

  // Pools.
  eng::Template whiteBLock;
  eng::Template blackBlock;
  int countSpawnWhiteBLock = 50;
  int countSpawnBlackBLock = 50;
  eng::GameObject* poolGOWhite = nullptr;
  eng::GameObject* poolGOBlack = nullptr;
  GameObjectQueue whiteBLockQueue;
  GameObjectQueue blackBlockQueue;
  static std::unordered_map<eng::GameObject*, ColorBlocks*> whiteBlockDic;

  // Spawning rules. sizeBlock and constCountNotSpawnBlock are read by others, written here only.
  int countBlock = 7;
  float sizeBlock = 10.0f / 7.0f;
  float changeSpawnWhite = 70;
  bool isOneBlockColorSpawn = false;
  int countNotSpawnBlock = 2;
  int constCountNotSpawnBlock = 2;
  bool isOneBlockGoldSpawn = false;
  bool isLastSpawnImmun = false;
  bool isLastSpawnDebuff = false;
  eng::Vec3 spawnPosition;
  bool isSpawnColor = false;
  int sizeValueBlackBLock = 0;

  void Awake() override;
  void Start() override;

  eng::GameObject* GetWhiteBlock();
  eng::GameObject* GetWColorBlock(TypeBlock typeBlock);
  eng::GameObject* GetBlackBlock();
  void RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position);
  void RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position, float size);
  static void ReturnBlocksToPool(int id);
  void ReturnWhiteToPool(eng::GameObject* obj);
  void ReturnBlackToPool(eng::GameObject* obj);
  void InstantiateBloks();
  void ReserveForTopSlots();

  void StartSpawnBlocksWithCheckCollisionNew();
  void SpawnBlocksWithCheckCollisionNew(int id, int idCheck);
  void IncreaseCountBlock();
  void ResetCountBlock();
  // The rules' memory of earlier columns (the rare-block countdown, the last rare kinds) back
  // to its first-launch values: a run's field must not depend on the runs before it.
  void ResetSpawnRules();

 private:
  eng::GameObject* TakeWhite();
  void BeginColumn(eng::GameObject* column, bool spawnColor);
  void FlushBlackRun(eng::GameObject* column);
  void FirstFillColumn(eng::GameObject* column);
  void RefillColumn(eng::GameObject* column, eng::GameObject* below);
  void PlaceColouredSlot(eng::GameObject* column, int r2, int r3);
  eng::GameObject* TakeColoured(int r2, int r3);
  eng::GameObject* TakeImmunOrDebuff();
  int Draw(int minInclusive, int maxExclusive) const;
  eng::Connection whiteReturns_;
  eng::Connection blackReturns_;
};

}  // namespace sw
