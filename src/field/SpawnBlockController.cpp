#include "field/SpawnBlockController.h"

namespace sw {

SpawnBlockController* SpawnBlockController::instance = nullptr;
std::unordered_map<eng::GameObject*, ColorBlocks*> SpawnBlockController::whiteBlockDic;

void SpawnBlockController::Awake() { }
void SpawnBlockController::Start() { }
eng::GameObject* SpawnBlockController::GetWhiteBlock() { return nullptr; }
eng::GameObject* SpawnBlockController::GetWColorBlock(TypeBlock typeBlock) { (void)typeBlock; return nullptr; }
eng::GameObject* SpawnBlockController::GetBlackBlock() { return nullptr; }
void SpawnBlockController::RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position) { (void)go; (void)parent; (void)position; }
void SpawnBlockController::RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position, float size) { (void)go; (void)parent; (void)position; (void)size; }
void SpawnBlockController::ReturnBlocksToPool(int id) { (void)id; }
void SpawnBlockController::ReturnWhiteToPool(eng::GameObject* obj) { (void)obj; }
void SpawnBlockController::ReturnBlackToPool(eng::GameObject* obj) { (void)obj; }
void SpawnBlockController::InstantiateBloks() { }
void SpawnBlockController::StartSpawnBlocksWithCheckCollisionNew() { }
void SpawnBlockController::SpawnBlocksWithCheckCollisionNew(int id, int idCheck) { (void)id; (void)idCheck; }
void SpawnBlockController::IncreaseCountBlock() { }
void SpawnBlockController::ResetCountBlock() { }

}  // namespace sw
