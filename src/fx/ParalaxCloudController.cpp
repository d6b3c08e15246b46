#include "fx/ParalaxCloudController.h"

namespace sw {


void ParalaxCloudController::Start() { }
void ParalaxCloudController::Update(float dt) { (void)dt; }
eng::Routine ParalaxCloudController::CheckPosition() { co_return; }

}  // namespace sw
