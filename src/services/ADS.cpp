#include "services/ADS.h"

#include <algorithm>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"

namespace sw {

namespace {

constexpr int kRewardCoins = 20;
constexpr float kCooldownStepSeconds = 5;
constexpr const char* kStopParam = "isStop";

void SetShown(eng::GameObject* go, bool shown) {
  if (go != nullptr) go->SetActive(shown);
}

}  // namespace

void ADS::Awake() {
  // The ad network holds one closed and one rewarded handler; a second controller would
  // take them over and then never run.
  if (!Register()) return;
  eng::AdNetwork* ads = scene().platform().ads;
  if (ads == nullptr) return;
  ads->Initialize(appId);
  RequestRewardBasedVideo();
  ads->SetOnClosed([] {
    if (ADS::instance != nullptr) ADS::instance->HandleRewardBasedVideoClosed();
  });
  ads->SetOnRewarded([] {
    if (ADS::instance != nullptr) ADS::instance->RewardPlayer();
  });
}

// The stored record has been read by now. A damaged one can hold any time left: 1e30 never
// counts down in single precision, and a negative or NaN one would end nothing sensible.
void ADS::Start() {
  adsTimer = adsTimer >= 0 ? std::min(adsTimer, cooldownVideoTimer) : 0.0f;
  if (GameCore::showVideoADSCount > 0 && videoAnimator != nullptr) videoAnimator->SetBool(kStopParam, true);
}

// The stored count, not the time left, says whether a cooldown was running: one stored in
// its last step (0 s left) still has that step to run before the offer reopens.
void ADS::CheckVideoTimer() {
  if (GameCore::showVideoADSCount > 0) StartRoutine(Timer(adsTimer));
}

void ADS::ShowVideoAds() {
  if (GameCore::showVideoADSCount <= 0 && videoAdsBool) {
    videoAds();
    if (videoAnimator != nullptr) videoAnimator->SetBool(kStopParam, true);
    eng::AdNetwork* ads = scene().platform().ads;
    if (ads != nullptr && ads->IsLoaded()) ads->Show();
    StartRoutine(Timer(cooldownVideoTimer));
  }
  GameCore::instance->SaveGameValue();
}

void ADS::RequestRewardBasedVideo() {
  if (eng::AdNetwork* ads = scene().platform().ads) ads->LoadRewardedVideo(videoId);
}

// Stored at once: waiting for the next cooldown step loses the coins if the app is closed
// in between.
void ADS::RewardPlayer() {
  GameCore::instance->IncreaseMoney(kRewardCoins);
  GameCore::instance->SaveGameValue();
}

void ADS::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void ADS::videoAds() {
  GameCore::instance->SaveGameValue();
  GameCore::showVideoADSCount += 1;
}

void ADS::ShowFill() {
  if (cooldownImage != nullptr) cooldownImage->fillAmount = (cooldownVideoTimer - adsTimer) / cooldownVideoTimer;
}

void ADS::Store() {
  GameCore::instance->SaveGameValue();
}

eng::Routine ADS::Timer(float value) {
  adsTimer = value;
  ShowFill();
  SetShown(textReward, false);
  SetShown(imageReward, false);
  for (;;) {
    co_await eng::Wait(kCooldownStepSeconds);
    adsTimer = adsTimer - kCooldownStepSeconds;
    ShowFill();
    Store();
    if (adsTimer < 0) break;
  }
  GameCore::showVideoADSCount = 0;
  Store();
  if (videoAnimator != nullptr) videoAnimator->SetBool(kStopParam, false);
  adsTimer = 0;
  SetShown(textReward, true);
  SetShown(imageReward, true);
  if (cooldownImage != nullptr) cooldownImage->fillAmount = 1;
  Store();
  if (eng::Log* log = scene().platform().log) log->Info("AdsTimer is END");
}

}  // namespace sw
