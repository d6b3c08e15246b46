/*
 * Plays mono float clips through SDL2_mixer. Open settles the output format, CreateClip keeps the
 * samples and converts them, and Play picks a converted copy, a free channel and a new voice id.
 * Copies are cached by clip and delay until the device is destroyed, because a channel may still
 * be reading them. SetMuted and IsPlaying go through ChannelOf, which turns ids that are no longer
 * current into no channel.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace backend {

namespace {

constexpr int kStartChannels = 32;

// On failure the subsystem is shut down again, so a second attempt starts it afresh and picks up a
// changed SDL_AUDIODRIVER.
bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(eng::AudioDevice::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(eng::Log& log) {
  bool ok = OpenMixer();
  if (!ok) {
    log.Info(std::string("audio: no sound device (") + Mix_GetError() + "); using the dummy driver");
    // The driver is chosen when the audio subsystem starts, so the variable must be set first.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = OpenMixer();
  }
  if (!ok) {
    log.Error(std::string("audio: cannot open the mixer: ") + Mix_GetError());
    return nullptr;
  }
  Format granted;
  if (Mix_QuerySpec(&granted.frequency, &granted.format, &granted.channels) == 0) {
    log.Error(std::string("audio: cannot ask the mixer's format: ") + Mix_GetError());
    // Falls back to the defaults of Format, which are the values OpenMixer asked for.
    granted = Format{};
  }
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(log, Mix_AllocateChannels(kStartChannels), granted));
}

// channels is the number the mixer really allocated, so channels_ has one entry for each mixer
// channel; FreeChannel keeps the two in step.
SdlAudioDevice::SdlAudioDevice(eng::Log& log, int channels, Format granted)
    : log_(log), granted_(granted), channels_(static_cast<size_t>(channels)) {
  const char* driver = SDL_GetCurrentAudioDriver();
  log_.Info(std::string("audio: mixer open on ") + (driver != nullptr ? driver : "?") + " at " +
            std::to_string(granted_.frequency) + " Hz, " + std::to_string(granted_.channels) + " channels");
}

SdlAudioDevice::~SdlAudioDevice() {
  // Order matters: playback stops before the chunks it reads are freed, and they are freed while
  // the mixer is still open. The pcm buffers go last, with chunks_ itself.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) {
    if (c->chunk != nullptr) Mix_FreeChunk(c->chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Resampled here by linear interpolation, so the length is exact (SDL's audio stream holds back
// part of its last block); SDL then only changes the sample format, which keeps the length.
std::vector<Uint8> SdlAudioDevice::Convert(const std::vector<float>& mono, int delaySamples, const Format& to) {
  if (to.frequency <= 0 || to.channels <= 0) return {};
  // Input frames per output frame. At half of kSampleRate the step is 2, so 100 input frames,
  // delay included, become 50 output frames.
  const double step = static_cast<double>(eng::AudioDevice::kSampleRate) / to.frequency;
  const size_t inFrames = static_cast<size_t>(std::max(0, delaySamples)) + mono.size();
  const auto outFrames = static_cast<size_t>(std::llround(static_cast<double>(inFrames) / step));
  const auto delay = static_cast<double>(std::max(0, delaySamples));
  auto at = [&](double pos) {
    // Floor, not truncation, because positions inside the delay are negative: -0.5 gives k = -1
    // and f = 0.5, halfway between silence and the first sample. Samples outside the clip read as
    // 0, which makes both the delay and the end of the last interpolation.
    const double i = std::floor(pos);
    const auto k = static_cast<long long>(i);
    auto sample = [&](long long j) {
      return j >= 0 && static_cast<size_t>(j) < mono.size() ? std::clamp(mono[static_cast<size_t>(j)], -1.0f, 1.0f) : 0.0f;
    };
    const auto f = static_cast<float>(pos - i);
    return sample(k) * (1 - f) + sample(k + 1) * f;
  };
  std::vector<float> frames(outFrames * static_cast<size_t>(to.channels));
  for (size_t n = 0; n < outFrames; ++n) {
    // With step 2 and a delay of 10, output frame 5 lands on position 0, the clip's first sample.
    const float v = at(static_cast<double>(n) * step - delay);
    for (int c = 0; c < to.channels; ++c) frames[n * static_cast<size_t>(to.channels) + static_cast<size_t>(c)] = v;
  }
  std::vector<Uint8> out;
  SDL_AudioCVT cvt;
  const auto channels = static_cast<Uint8>(to.channels);
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, channels, to.frequency, to.format, channels, to.frequency) < 0) return out;
  const int bytes = static_cast<int>(frames.size() * sizeof(float));
  // SDL converts in place and may need more room than the input on the way, so the buffer is
  // len_mult times as large. It is cut to the real length afterwards: 50 stereo frames are 400
  // bytes as floats and 200 as 16-bit samples.
  out.resize(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(out.data(), frames.data(), static_cast<size_t>(bytes));
  cvt.buf = out.data();
  cvt.len = bytes;
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return {};
  out.resize(static_cast<size_t>(cvt.needed != 0 ? cvt.len_cvt : bytes));
  return out;
}

// Never returns null: when the conversion gives nothing, the Chunk holds a null Mix_Chunk. The
// mixer does not copy the samples, so pcm must stay unchanged as long as the chunk is used.
std::unique_ptr<SdlAudioDevice::Chunk> SdlAudioDevice::MakeChunk(const std::vector<float>& samples,
                                                                 int delaySamples) const {
  auto c = std::make_unique<Chunk>();
  c->pcm = Convert(samples, delaySamples, granted_);
  if (c->pcm.empty()) return c;
  c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
  return c;
}

// Ids start at 1. The undelayed copy is built now, so a first Play without delay has no conversion
// to wait for.
eng::ClipId SdlAudioDevice::CreateClip(const std::vector<float>& samples) {
  clips_.push_back(samples);
  const auto id = static_cast<eng::ClipId>(clips_.size());
  chunks_[{id, 0}] = MakeChunk(samples, 0);
  return id;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(eng::ClipId clip, int delaySamples) {
  if (clip <= 0 || clip > static_cast<int>(clips_.size())) return nullptr;
  const auto key = std::make_pair(clip, std::max(0, delaySamples));
  auto it = chunks_.find(key);
  // A failed conversion is cached too, so it is not tried again on every Play. Negative delays
  // share the entry for 0.
  if (it == chunks_.end()) it = chunks_.emplace(key, MakeChunk(clips_[static_cast<size_t>(clip - 1)], key.second)).first;
  return it->second->chunk;
}

int SdlAudioDevice::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
  }
  // With all channels busy their number doubles, from 32 up to 256, the most the low bits of a
  // voice id can name. The first new channel is then the free one.
  if (static_cast<int>(channels_.size()) >= kMaxChannels) return -1;
  const int first = static_cast<int>(channels_.size());
  const int count = Mix_AllocateChannels(std::min(kMaxChannels, first * 2));
  channels_.resize(static_cast<size_t>(count));
  return count > first ? first : -1;
}

// The low 8 bits give the channel and the full id must still match: serial 3 on channel 5 is 773,
// and once serial 9 plays there as 2309, 773 gives -1.
int SdlAudioDevice::ChannelOf(eng::VoiceId voice) const {
  if (voice < 0) return -1;
  const int ch = voice & (kMaxChannels - 1);
  if (ch >= static_cast<int>(channels_.size()) || channels_[static_cast<size_t>(ch)].voice != voice) return -1;
  return ch;
}

eng::VoiceId SdlAudioDevice::Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) {
  Mix_Chunk* chunk = ChunkFor(clip, delaySamples);
  if (chunk == nullptr) return -1;
  const int ch = FreeChannel();
  if (ch < 0) return -1;  // every channel busy: the sound is dropped, as mixers do
  Channel& c = channels_[static_cast<size_t>(ch)];
  // The volume is remembered even for a muted start, since SetMuted restores it from here: 0.5
  // becomes 64 of 128. It is set on the channel before playing, so the first block is not mixed at
  // the previous voice's level.
  c.volume = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_Volume(ch, muted ? 0 : c.volume);
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    log_.Error(std::string("audio: ") + Mix_GetError());
    return -1;
  }
  // The serial starts again at 1 after 1 << 22; shifted by 8 bits that is 1 << 30, so an id stays
  // positive in 32 bits and -1 remains free to mean no voice.
  serial_ = serial_ >= (1 << 22) ? 1 : serial_ + 1;
  c.voice = (serial_ << kChannelBits) | ch;
  return c.voice;
}

void SdlAudioDevice::SetMuted(eng::VoiceId voice, bool muted) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, muted ? 0 : channels_[static_cast<size_t>(ch)].volume);
}

bool SdlAudioDevice::IsPlaying(eng::VoiceId voice) const {
  const int ch = ChannelOf(voice);
  // A muted voice still counts as playing, since only its volume is 0.
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace backend
