#pragma once
// Sound output. Voices are started by clip; a muted voice keeps playing silently.
#include <vector>

namespace eng {

using ClipId = int;
using VoiceId = int;  // -1: no voice
using ClipMaker = std::vector<float> (*)();  // synthesises a clip's samples

class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  virtual ~AudioDevice() = default;
  // Mono float samples at kSampleRate.
  virtual ClipId CreateClip(const std::vector<float>& samples) = 0;
  // A clip whose samples are made by `make`: a device that never sounds may leave them unmade.
  virtual ClipId CreateClip(ClipMaker make) { return CreateClip(make()); }
  // delaySamples of silence before the clip starts.
  virtual VoiceId Play(ClipId clip, bool loop, float volume, bool muted, int delaySamples) = 0;
  virtual void SetMuted(VoiceId voice, bool muted) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace eng
