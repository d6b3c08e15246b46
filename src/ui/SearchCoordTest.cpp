#include "ui/SearchCoordTest.h"

namespace sw {


void SearchCoordTest::Awake() { }

}  // namespace sw
