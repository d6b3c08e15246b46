#include "ui/UIController.h"

namespace sw {

UIController* UIController::instance = nullptr;

void UIController::Awake() { }
void UIController::Start() { }
void UIController::OpenBackground() { }
void UIController::CloseBackground() { }
void UIController::OnRaycastAllButton() { }
void UIController::ToggleSound() { }
void UIController::ChangeMusicSprite(bool isPlay) { (void)isPlay; }
void UIController::OpenAchievements() { }
void UIController::OpenLeaderboard() { }
void UIController::OpenVkGroup() { }
void UIController::ShareGame() { }
void UIController::OpenLootBoxesMenu() { }
void UIController::CloseLootBoxesMenu() { }
void UIController::ThrowPageMenu() { }
void UIController::TailPageMenu() { }
void UIController::OpenSpriteCase() { }
void UIController::OpenTailCase() { }
void UIController::ChangeSprite(int index) { (void)index; }
void UIController::ChangeTail(int index) { (void)index; }
void UIController::OpenForSave() { }
void UIController::StartGame() { }
void UIController::OffRaycastAllButton() { }

}  // namespace sw
