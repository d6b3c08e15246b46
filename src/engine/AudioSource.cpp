#include "engine/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

namespace {
AudioDevice* DeviceOf(const AudioSource& s) { return s.gameObject() != nullptr ? s.scene().platform().audio : nullptr; }
}  // namespace

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(int samples) {
  ++playCount_;
  lastDelay_ = samples < 0 ? 0 : samples;
  AudioDevice* dev = DeviceOf(*this);
  if (dev == nullptr || clip < 0) return;
  voice_ = dev->Play(clip, loop, volume, mute_, lastDelay_);
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  AudioDevice* dev = DeviceOf(*this);
  if (dev == nullptr || voice_ < 0 || !dev->IsPlaying(voice_)) return;
  dev->SetMuted(voice_, m);
}

bool AudioSource::IsPlaying() const {
  AudioDevice* dev = DeviceOf(*this);
  return dev != nullptr && voice_ >= 0 && dev->IsPlaying(voice_);
}

}  // namespace eng
