#pragma once
// eng::AudioDevice over SDL2_mixer. A muted voice keeps playing at volume 0, so unmuting
// resumes it in step; a delay is silence put in front of the clip. The mixer may grant another
// rate, sample format or channel count than asked for; clips (mono at kSampleRate) are
// converted to what was granted, so they play at their pitch and a delay keeps its length.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Log.h"

namespace backend {

class SdlAudioDevice : public eng::AudioDevice {
 public:
  // Opens the mixer, on the dummy driver when no sound device answers; null when even that
  // fails, and the caller falls back to a NullAudioDevice.
  static std::unique_ptr<SdlAudioDevice> Open(eng::Log& log);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  eng::ClipId CreateClip(const std::vector<float>& samples) override;
  eng::VoiceId Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) override;
  void SetMuted(eng::VoiceId voice, bool muted) override;
  bool IsPlaying(eng::VoiceId voice) const override;

  struct Format {
    int frequency = kSampleRate;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
  };
  const Format& Granted() const { return granted_; }
  // delaySamples of silence at kSampleRate, then the mono clip, in the given output format.
  static std::vector<Uint8> Convert(const std::vector<float>& mono, int delaySamples, const Format& to);

 private:
  // A voice id is (serial << 8) | channel, so a stale id never reaches a channel's next voice.
  static constexpr int kChannelBits = 8;
  static constexpr int kMaxChannels = 1 << kChannelBits;

  struct Chunk {
    std::vector<Uint8> pcm;  // in the granted format; Mix_Chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    eng::VoiceId voice = -1;
    int volume = MIX_MAX_VOLUME;
  };

  SdlAudioDevice(eng::Log& log, int channels, Format granted);
  Mix_Chunk* ChunkFor(eng::ClipId clip, int delaySamples);
  int FreeChannel();
  int ChannelOf(eng::VoiceId voice) const;
  std::unique_ptr<Chunk> MakeChunk(const std::vector<float>& samples, int delaySamples) const;

  eng::Log& log_;
  Format granted_;
  std::vector<std::vector<float>> clips_;  // by ClipId - 1, to build delayed copies
  std::map<std::pair<eng::ClipId, int>, std::unique_ptr<Chunk>> chunks_;
  std::vector<Channel> channels_;
  int serial_ = 0;
};

}  // namespace backend
