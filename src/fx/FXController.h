/*
 * Declares a scene singleton that runs two timed effects. Each has a public start call taking its
 * length as an int, and a coroutine with a handle and an active flag of its own, so the two are
 * tracked apart. Scene objects are reached through public raw pointers that start out null.
 */
#pragma once
// The two timed effects of a run: the shield (with its warning and heart shields) and the
// debuff cloud.
#include <vector>

#include "engine/SceneSingleton.h"
#include "platform/Math.h"

namespace eng {
// Only pointers to these are used here, so forward declarations are enough.
class Animator;
class GameObject;
}  // namespace eng

namespace sw {

class FXController : public eng::SceneSingleton<FXController> {
 public:
  eng::GameObject* DebuffParticle = nullptr;
  eng::GameObject* ImmuParticle = nullptr;
  std::vector<eng::GameObject*> heartShieldsTransform;
  eng::GameObject* shield = nullptr;
  eng::Animator* shieldAnimator = nullptr;
  eng::GameObject* cloud = nullptr;
  bool isActiveCourImmun = false;
  bool isActiveCourDebuff = false;
  eng::Animator* cloudAnimator = nullptr;
  eng::RoutineHandle CheckImmun;
  eng::RoutineHandle CheckDebuff;

  void Awake() override;
  void Start() override;

  void StartImmunParticle(int time);
  void StartDebuffParticle(int time);
  void EndDebuff();
  void ResetShieldLose();

 private:
  void PlayParticles(eng::GameObject* effect);
  void SetShieldBools(bool endingTime, bool endTime);
  void SetImmun(bool on);
  void ScaleHearts(eng::Vec3 to, bool animate);
  void FireCloud(const char* trigger);
  eng::Routine CheckImmunParticleIsEnd(int time);
  eng::Routine CheckDebuffParticleEnd(int time);
};

}  // namespace sw
