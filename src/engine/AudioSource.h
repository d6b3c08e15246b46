#pragma once
// A sound source on a scene object: one clip, a volume, loop and mute flags. Muting leaves a
// playing voice running silently; it reaches every voice of the source that still plays, so
// overlapping plays (a break right after a break) all fall silent.
#include <array>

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
  // Held, the source's voices go silent whatever the mute flag says (a loop while the game is
  // paused); let go, they sound again as the mute flag says.
  void SetHeld(bool held);
  bool Held() const { return held_; }
  bool IsPlaying() const;
  int PlayCount() const { return playCount_; }
  int LastDelaySamples() const { return lastDelay_; }

 private:
  // Voices that may still play, newest last. Past kVoices overlapping plays the oldest is
  // forgotten: by then it has long finished for any of the game's short sounds.
  static constexpr int kVoices = 16;
  void Remember(VoiceId voice);
  void ApplySilence();
  bool mute_ = false;
  bool held_ = false;
  std::array<VoiceId, kVoices> voices_{};
  int voiceCount_ = 0;
  int playCount_ = 0;
  int lastDelay_ = 0;
};

}  // namespace eng
