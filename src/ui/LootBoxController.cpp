#include "ui/LootBoxController.h"

namespace sw {

LootBoxController* LootBoxController::instance = nullptr;

void LootBoxController::Awake() { }
void LootBoxController::Start() { }
int LootBoxController::OpenLootBoxSprites() { return 0; }
int LootBoxController::OpenLootBoxTails() { return 0; }
void LootBoxController::CheckAllOpenSprites() { }
void LootBoxController::CheckAllOpenTails() { }
void LootBoxController::Load() { }
eng::Routine LootBoxController::LoadObjects() { co_return; }

}  // namespace sw
