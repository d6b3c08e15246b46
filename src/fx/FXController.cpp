/*
 * Runs two timed effects, the shield and the debuff cloud, each as a routine that counts whole
 * seconds and drives animators and, for the shield, the scale of the hearts. Each routine raises
 * its own active flag, which tells a later start to stop the stored routine before launching
 * another. The game's isImmun goes on before the shield's countdown and off when it reaches zero.
 */
#include "fx/FXController.h"

#include <algorithm>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace sw {

namespace {

constexpr float kHeartSeconds = 0.5f;
constexpr int kWarningSeconds = 2;
constexpr double kDisplayTailSeconds = 2;

// A zero or negative time would make both routines count down forever.
int AtLeastOneSecond(int time) { return std::max(time, 1); }

}  // namespace

// A second controller still takes the cloud's animator, as the first one did.
void FXController::Awake() {
  Register();
  cloudAnimator = cloud != nullptr ? cloud->GetComponent<eng::Animator>() : nullptr;
}

void FXController::Start() {
  // The shield is taken by position, so it has to stay the first child of ImmuParticle.
  shield = ImmuParticle != nullptr ? ImmuParticle->Child(0) : nullptr;
  shieldAnimator = shield != nullptr ? shield->GetComponent<eng::Animator>() : nullptr;
  if (DebuffParticle != nullptr) DebuffParticle->SetActive(false);
}

void FXController::StartImmunParticle(int time) {
  SetImmun(true);
  PlayParticles(ImmuParticle);
  if (isActiveCourImmun) {
    StopRoutine(CheckImmun);
    // The stopped countdown may already have raised the warning, which would otherwise carry over
    // into the new shield.
    SetShieldBools(false, false);
  }
  CheckImmun = StartRoutine(CheckImmunParticleIsEnd(AtLeastOneSecond(time)));
}

void FXController::StartDebuffParticle(int time) {
  if (DebuffParticle != nullptr) DebuffParticle->SetActive(true);
  PlayParticles(DebuffParticle);
  if (isActiveCourDebuff) {
    StopRoutine(CheckDebuff);
    // Re-activation returns the cloud's controller to its entry state.
    if (cloud != nullptr) {
      cloud->SetActive(false);
      cloud->SetActive(true);
    }
  }
  CheckDebuff = StartRoutine(CheckDebuffParticleEnd(AtLeastOneSecond(time)));
}

void FXController::EndDebuff() {
  if (!isActiveCourDebuff) return;
  StopRoutine(CheckDebuff);
  // The stopped routine never reaches its own ending, so its flag and the fade are handled here.
  isActiveCourDebuff = false;
  FireCloud("End");
}

// Leaves isImmun and isActiveCourImmun alone: the next run start sets the shield afresh.
void FXController::ResetShieldLose() {
  if (isActiveCourImmun) StopRoutine(CheckImmun);
  SetShieldBools(false, false);
  if (shieldAnimator != nullptr) shieldAnimator->SetTrigger("Start");
  ScaleHearts({0, 0, 1}, false);
}

eng::Routine FXController::CheckImmunParticleIsEnd(int time) {
  isActiveCourImmun = true;
  // Snaps the hearts to nothing first, so that they grow from zero even when a shield is renewed
  // at full size.
  ScaleHearts({0, 0, 1}, false);
  ScaleHearts({1, 1, 1}, true);
  int timer = time;
  if (shieldAnimator != nullptr) shieldAnimator->SetTrigger("Start");
  for (;;) {
    co_await eng::Wait(1);
    --timer;
    // With a time of 5 the warning starts after 3 seconds, when the timer shows 2, and the loop
    // ends after 5. With a time of 1 the warning and the end come together.
    if (timer > kWarningSeconds) continue;
    if (shieldAnimator != nullptr) shieldAnimator->SetBool("EndingTime", true);
    if (timer == 0) break;
  }
  ScaleHearts({0, 0, 1}, true);
  if (shieldAnimator != nullptr) shieldAnimator->SetBool("EndTime", true);
  SetImmun(false);
  // Immunity is already over, but the active flag stays up for these two seconds. A shield started
  // meanwhile thus stops this routine, which would otherwise clear the new one's flag and bools.
  co_await eng::Wait(kDisplayTailSeconds);
  isActiveCourImmun = false;
  SetShieldBools(false, false);
}

eng::Routine FXController::CheckDebuffParticleEnd(int time) {
  isActiveCourDebuff = true;
  int timer = time;
  FireCloud("Start");
  do {
    co_await eng::Wait(1);
    --timer;
  } while (timer != 0);
  isActiveCourDebuff = false;
  FireCloud("End");
}

void FXController::PlayParticles(eng::GameObject* effect) {
  if (effect == nullptr) return;
  if (auto* ps = effect->GetComponent<eng::ParticleSystem>()) {
    // Returns without walking the children; the recursion below goes on only through objects that
    // have no particle system of their own.
    ps->Play(true);
    return;
  }
  // No effect on the root itself: play the ones below it.
  for (eng::GameObject* child : effect->Children()) PlayParticles(child);
}

void FXController::SetShieldBools(bool endingTime, bool endTime) {
  if (shieldAnimator == nullptr) return;
  shieldAnimator->SetBool("EndingTime", endingTime);
  shieldAnimator->SetBool("EndTime", endTime);
}

void FXController::SetImmun(bool on) {
  GameCore::instance->isImmun = on;
}

// Without animation the running ones are cancelled first, so none completes later.
void FXController::ScaleHearts(eng::Vec3 to, bool animate) {
  eng::TweenRunner& tweens = scene().Tweens();
  for (eng::GameObject* heart : heartShieldsTransform) {
    if (heart == nullptr) continue;
    if (animate) {
      tweens.Scale(heart, to, kHeartSeconds);
    } else {
      tweens.Cancel(heart);
      heart->SetLocalScale(to);
    }
  }
}

void FXController::FireCloud(const char* trigger) {
  if (cloudAnimator != nullptr) cloudAnimator->SetTrigger(trigger);
}

}  // namespace sw
