#include "ui/CharacterController.h"

namespace sw {

CharacterController* CharacterController::instance = nullptr;

void CharacterController::Awake() { }
void CharacterController::EquipChar() { }
void CharacterController::SaveSkin() { }

}  // namespace sw
