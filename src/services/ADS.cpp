#include "services/ADS.h"

namespace sw {

ADS* ADS::instance = nullptr;

void ADS::Awake() { }
void ADS::Start() { }
void ADS::ShowVideoAds() { }
void ADS::CheckVideoTimer() { }
void ADS::RequestRewardBasedVideo() { }
void ADS::RewardPlayer() { }
void ADS::HandleRewardBasedVideoClosed() { }
void ADS::videoAds() { }
eng::Routine ADS::Timer(float value) { (void)value; co_return; }

}  // namespace sw
