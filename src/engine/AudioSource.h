#pragma once
// A sound source on a scene object: one clip, a volume, loop and mute flags. Muting leaves a
// playing voice running silently.
#include "engine/Component.h"
#include "platform/AudioDevice.h"

namespace eng {

class AudioSource : public Component {
 public:
  ClipId clip = -1;
  bool loop = false;
  float volume = 1;

  void Play();
  // Starts after `samples` samples of silence at the device's rate.
  void PlayDelayed(int samples);
  bool Mute() const { return mute_; }
  void SetMute(bool m);
  bool IsPlaying() const;
  int PlayCount() const { return playCount_; }
  int LastDelaySamples() const { return lastDelay_; }

 private:
  bool mute_ = false;
  VoiceId voice_ = -1;
  int playCount_ = 0;
  int lastDelay_ = 0;
};

}  // namespace eng
