#include "core/GameCore.h"

namespace sw {

GameCore* GameCore::instance = nullptr;
int GameCore::showVideoADSCount = 0;

void GameCore::Awake() { }
void GameCore::Start() { }
void GameCore::Update(float dt) { (void)dt; }
void GameCore::StartGame() { }
void GameCore::LoseGame() { }
void GameCore::DecreaseLives() { }
void GameCore::AddScore(int value) { (void)value; }
void GameCore::IncreaseMoney(int value) { (void)value; }
void GameCore::DecreaseMoney(int value) { (void)value; }
void GameCore::ShowMoney() { }
void GameCore::ShowBestScore() { }
void GameCore::RefreshCountBreakBlocks() { }
void GameCore::ResetGameValue() { }
void GameCore::SaveGameValue() { }
void GameCore::LoadGameValue() { }
eng::Routine GameCore::GameLevel() { co_return; }

}  // namespace sw
