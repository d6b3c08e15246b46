#pragma once
// The rewarded video: 20 coins per watched video, then a two-minute cooldown that survives
// restarts through the stored record.
#include <string>

#include "engine/SceneSingleton.h"

namespace eng {
class Animator;
class GameObject;
class Image;
}  // namespace eng

namespace sw {

class ADS : public eng::SceneSingleton<ADS> {
 public:
  float cooldownVideoTimer = 120;
  float adsTimer = 0;
  bool videoAdsBool = false;
  eng::Animator* videoAnimator = nullptr;
  eng::Image* cooldownImage = nullptr;
  eng::GameObject* textReward = nullptr;
  eng::GameObject* imageReward = nullptr;
  // Account configuration of the ad network.
  static constexpr const char* kAppId = "ca-app-pub-5836207194620731~4120598367";
  static constexpr const char* kRewardedVideoId = "ca-app-pub-5836207194620731/7391046285";
  std::string appId = kAppId;
  std::string videoId = kRewardedVideoId;

  void Awake() override;
  void Start() override;

  void ShowVideoAds();
  void CheckVideoTimer();
  void RequestRewardBasedVideo();
  void RewardPlayer();
  void HandleRewardBasedVideoClosed();
  static void videoAds();

 private:
  eng::Routine Timer(float value);
  void ShowFill();
  static void Store();
};

}  // namespace sw
