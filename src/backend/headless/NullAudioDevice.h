#pragma once
// Audio device that plays nothing and records every call: headless runs and tests, and the
// desktop's fallback when no mixer can be opened. Looping voices count as playing for good;
// one-shot voices count as finished at once, since no clock drives this device. Only the most
// recent plays are kept, so a long headless run neither grows nor allocates per sound.
#include <cstddef>
#include <vector>

#include "platform/AudioDevice.h"

namespace backend {

class NullAudioDevice : public eng::AudioDevice {
 public:
  struct PlayCall {
    eng::ClipId clip = 0;
    bool loop = false;
    float volume = 1;
    bool muted = false;
    int delaySamples = 0;
  };

  eng::ClipId CreateClip(const std::vector<float>& samples) override;
  // Nothing is heard here, so the samples are made only if a length is asked for.
  eng::ClipId CreateClip(eng::ClipMaker make) override;
  eng::VoiceId Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) override;
  void SetMuted(eng::VoiceId voice, bool muted) override;
  bool IsPlaying(eng::VoiceId voice) const override;

  static constexpr std::size_t kHistory = 512;
  NullAudioDevice();
  // The most recent plays, oldest first (at least the last kHistory / 2 of them).
  const std::vector<PlayCall>& Plays() const { return history_; }
  int Clips() const { return static_cast<int>(clips_.size()); }
  int ClipLength(eng::ClipId clip) const;
  bool IsMuted(eng::VoiceId voice) const;

 private:
  struct Clip {
    int length = 0;
    eng::ClipMaker make = nullptr;  // set when the length is still to be found
  };
  std::vector<Clip> clips_;
  void Record(const PlayCall& call);
  std::vector<PlayCall> loops_;    // looping voices, indexed by VoiceId
  std::vector<PlayCall> history_;
  eng::VoiceId nextOneShot_ = kFirstOneShot;
  static constexpr eng::VoiceId kFirstOneShot = 1 << 24;  // never an index into loops_
};

}  // namespace backend
