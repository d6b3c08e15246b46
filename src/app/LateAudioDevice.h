#pragma once
// An audio device that stands in for the real one until it is opened: opening a sound device
// can take a tenth of a second of driver probing, which the first frame should not wait for.
// Clips are kept and handed over on Attach; looping voices started before it carry on there
// (with their mute), one-shot sounds of the frames before it are not heard.
#include <functional>
#include <memory>
#include <cstddef>
#include <vector>

#include "platform/AudioDevice.h"

namespace app {

class LateAudioDevice : public eng::AudioDevice {
 public:
  // Takes over `real` (null keeps playing nothing) and makes every clip on it at once; a second
  // Attach is ignored.
  void Attach(std::unique_ptr<eng::AudioDevice> real);
  // The same in steps, so that no single frame synthesises every sound: Open, then HandOver
  // once a frame until it returns false. Each step makes at least one clip and goes on while
  // `more` says so; nothing is heard until the last clip is made, when the loops start.
  void Open(std::unique_ptr<eng::AudioDevice> real);
  bool HandOver(const std::function<bool()>& more);
  bool Attached() const { return real_ != nullptr; }

  eng::ClipId CreateClip(const std::vector<float>& samples) override;
  eng::ClipId CreateClip(eng::ClipMaker make) override;
  eng::VoiceId Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) override;
  void SetMuted(eng::VoiceId voice, bool muted) override;
  bool IsPlaying(eng::VoiceId voice) const override;

 private:
  struct Clip {
    std::vector<float> samples;
    eng::ClipMaker make = nullptr;
    eng::ClipId real = 0;
  };
  struct Loop {
    eng::ClipId clip = 0;
    float volume = 1;
    bool muted = false;
    eng::VoiceId real = -1;
  };
  // Voices handed out before Attach; the real device's ids stay below.
  static constexpr eng::VoiceId kEarlyVoice = 1 << 30;

  eng::VoiceId RealVoice(eng::VoiceId voice) const;

  std::unique_ptr<eng::AudioDevice> real_;
  std::unique_ptr<eng::AudioDevice> opening_;  // between Open and the end of the hand-over
  bool opened_ = false;
  bool attached_ = false;
  std::size_t made_ = 0;  // clips made on opening_
  std::vector<Clip> clips_;  // ClipId - 1
  std::vector<Loop> loops_;  // voice - kEarlyVoice
  eng::VoiceId nextOneShot_ = kEarlyVoice + (1 << 29);  // never a loop's index
};

}  // namespace app
