#include "field/MoveLineController.h"

namespace sw {

MoveLineController* MoveLineController::instance = nullptr;

void MoveLineController::Awake() { }
void MoveLineController::Start() { }
void MoveLineController::Update(float dt) { (void)dt; }
void MoveLineController::StartMove() { }
void MoveLineController::StopMove() { }
void MoveLineController::ResetSpeed() { }
void MoveLineController::IncreaseSpeed() { }
void MoveLineController::MoveLinesToStartPos() { }
void MoveLineController::CheckAndMoveLine(float dt) { (void)dt; }

}  // namespace sw
