#include "ui/ScaleAndPosition.h"

namespace sw {


void ScaleAndPosition::Start() { }

}  // namespace sw
