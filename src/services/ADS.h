#pragma once
// The rewarded video: 20 coins per watched video, then a two-minute cooldown that survives
// restarts through the stored record.
#include "engine/Component.h"

namespace eng {
class Animator;
class GameObject;
class Image;
}  // namespace eng

namespace sw {

class ADS : public eng::Component {
 public:
  static ADS* instance;
  float cooldownVideoTimer = 120;
  float adsTimer = 0;
  bool videoAdsBool = false;
  eng::Animator* videoAnimator = nullptr;
  eng::Image* cooldownImage = nullptr;
  eng::GameObject* textReward = nullptr;
  eng::GameObject* imageReward = nullptr;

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
};

}  // namespace sw
