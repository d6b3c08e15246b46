#include "fx/ParalaxController.h"

namespace sw {


void ParalaxController::Start() { }
void ParalaxController::Update(float dt) { (void)dt; }
eng::Routine ParalaxController::CheckPositions() { co_return; }

}  // namespace sw
