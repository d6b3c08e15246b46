/*
 * Update moves the two object lists along this object's right axis, and a coroutine checks every
 * five seconds whether any has gone far enough to wrap. Both use the left edge that Start measures
 * once.
 */
#include "fx/ParalaxController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace sw {

namespace {

constexpr float kCloudSpeed[4] = {0.15f, 0.25f, 0.15f, 0.25f};
constexpr float kStarSpeed[4] = {0.02f, 0.06f, 0.02f, 0.06f};
constexpr double kCheckSeconds = 5;
constexpr float kWrapHalfWidths = 2.5f;

// Entries beyond the fourth have no speed and stay put; null entries are skipped.
void Drift(const std::vector<eng::GameObject*>& objects, const float (&speeds)[4], eng::Vec3 right, float dt) {
  const std::size_t n = std::min<std::size_t>(objects.size(), 4);
  for (std::size_t i = 0; i < n; ++i) {
    if (objects[i] != nullptr) objects[i]->Translate(right * (speeds[i] * dt));
  }
}

}  // namespace

void ParalaxController::Start() { xPosCam = scene().MainCamera().ScreenToWorldPoint({0, 0, 0}).x; }

void ParalaxController::Update(float dt) {
  if (!scene().Routines().IsRunning(check_)) check_ = StartRoutine(CheckPositions());
  const eng::Vec3 right = gameObject()->Right();
  Drift(cloud, kCloudSpeed, right, dt);
  Drift(star, kStarSpeed, right, dt);
}

void ParalaxController::WrapAround(eng::GameObject* go, float xPosCam) {
  if (go == nullptr) return;
  const eng::Vec3 p = go->Position();
  // With xPosCam at -4, an object beyond x = 10 is put at x = -10, keeping its y and z. Objects
  // leaving on the left are not wrapped.
  if (p.x > xPosCam * -kWrapHalfWidths) go->SetPosition({xPosCam * kWrapHalfWidths, p.y, p.z});
}

eng::Routine ParalaxController::CheckPositions() {
  for (;;) {
    co_await eng::Wait(kCheckSeconds);
    for (eng::GameObject* go : cloud) WrapAround(go, xPosCam);
    for (eng::GameObject* go : star) WrapAround(go, xPosCam);
  }
}

}  // namespace sw
