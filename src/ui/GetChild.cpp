#include "ui/GetChild.h"

namespace sw {


void GetChild::Start() { }

}  // namespace sw
