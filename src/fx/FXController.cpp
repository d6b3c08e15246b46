#include "fx/FXController.h"

namespace sw {

FXController* FXController::instance = nullptr;

void FXController::Awake() { }
void FXController::Start() { }
void FXController::StartImmunParticle(int time) { (void)time; }
void FXController::StartDebuffParticle(int time) { (void)time; }
void FXController::EndDebuff() { }
void FXController::ResetShieldLose() { }
eng::Routine FXController::CheckImmunParticleIsEnd(int time) { (void)time; co_return; }
eng::Routine FXController::CheckDebuffParticleEnd(int time) { (void)time; co_return; }

}  // namespace sw
