#include "services/ADS.h"

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"

namespace sw {

ADS* ADS::instance = nullptr;

namespace {

constexpr int kRewardCoins = 20;
constexpr float kCooldownStepSeconds = 5;
constexpr const char* kStopParam = "isStop";

void SetShown(eng::GameObject* go, bool shown) {
  if (go != nullptr) go->SetActive(shown);
}

}  // namespace

void ADS::Awake() {
  if (instance != nullptr && instance != this) {
    // The ad network holds one closed and one rewarded handler; a second controller would
    // take them over and then never run.
    Destroy();
    return;
  }
  instance = this;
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

void ADS::Start() {
  if (GameCore::showVideoADSCount > 0 && videoAnimator != nullptr) videoAnimator->SetBool(kStopParam, true);
}

void ADS::CheckVideoTimer() {
  if (adsTimer != 0) StartRoutine(Timer(adsTimer));
}

void ADS::ShowVideoAds() {
  if (GameCore::showVideoADSCount <= 0 && videoAdsBool) {
    videoAds();
    if (videoAnimator != nullptr) videoAnimator->SetBool(kStopParam, true);
    eng::AdNetwork* ads = scene().platform().ads;
    if (ads != nullptr && ads->IsLoaded()) ads->Show();
    StartRoutine(Timer(cooldownVideoTimer));
  }
  if (GameCore::instance != nullptr) GameCore::instance->SaveGameValue();
}

void ADS::RequestRewardBasedVideo() {
  if (eng::AdNetwork* ads = scene().platform().ads) ads->LoadRewardedVideo(videoId);
}

void ADS::RewardPlayer() {
  if (GameCore::instance != nullptr) GameCore::instance->IncreaseMoney(kRewardCoins);
}

void ADS::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void ADS::videoAds() {
  if (GameCore::instance != nullptr) GameCore::instance->SaveGameValue();
  GameCore::showVideoADSCount += 1;
}

void ADS::ShowFill() {
  if (cooldownImage != nullptr) cooldownImage->fillAmount = (cooldownVideoTimer - adsTimer) / cooldownVideoTimer;
}

void ADS::Store() {
  if (GameCore::instance != nullptr) GameCore::instance->SaveGameValue();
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
