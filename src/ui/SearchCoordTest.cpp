/*
 * Places `coord` once at creation, keeping its z; the default 90 degrees gives (0, 2.5).
 */
#include "ui/SearchCoordTest.h"

#include <cmath>

#include "engine/GameObject.h"

namespace sw {

void SearchCoordTest::Awake() {
  if (coord == nullptr) return;
  const float rad = angle * eng::kDeg2Rad;
  coord->SetPosition({2.5f * std::cos(rad), 2.5f * std::sin(rad), coord->Position().z});
}

}  // namespace sw
