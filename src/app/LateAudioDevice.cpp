#include "app/LateAudioDevice.h"

#include <cstddef>
#include <utility>

namespace app {

void LateAudioDevice::Attach(std::unique_ptr<eng::AudioDevice> real) {
  if (attached_) return;
  attached_ = true;
  real_ = std::move(real);
  if (real_ == nullptr) return;
  for (Clip& c : clips_) {
    c.real = c.make != nullptr ? real_->CreateClip(c.make) : real_->CreateClip(c.samples);
    c.samples = {};
  }
  for (Loop& l : loops_) {
    l.real = real_->Play(clips_[static_cast<std::size_t>(l.clip - 1)].real, true, l.volume, l.muted, 0);
  }
}

eng::ClipId LateAudioDevice::CreateClip(const std::vector<float>& samples) {
  Clip c;
  if (real_ != nullptr) {
    c.real = real_->CreateClip(samples);
  } else {
    c.samples = samples;
  }
  clips_.push_back(std::move(c));
  return static_cast<eng::ClipId>(clips_.size());
}

eng::ClipId LateAudioDevice::CreateClip(eng::ClipMaker make) {
  if (make == nullptr) return CreateClip(std::vector<float>{});
  Clip c;
  c.make = make;
  if (real_ != nullptr) c.real = real_->CreateClip(make);
  clips_.push_back(std::move(c));
  return static_cast<eng::ClipId>(clips_.size());
}

eng::VoiceId LateAudioDevice::Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) {
  if (clip <= 0 || clip > static_cast<eng::ClipId>(clips_.size())) return -1;
  if (attached_) {
    if (real_ == nullptr) return -1;
    return real_->Play(clips_[static_cast<std::size_t>(clip - 1)].real, loop, volume, muted, delaySamples);
  }
  if (!loop) return nextOneShot_++;
  loops_.push_back(Loop{clip, volume, muted, -1});
  return kEarlyVoice + static_cast<eng::VoiceId>(loops_.size() - 1);
}

eng::VoiceId LateAudioDevice::RealVoice(eng::VoiceId voice) const {
  if (voice < kEarlyVoice) return voice;
  const auto index = static_cast<std::size_t>(voice - kEarlyVoice);
  return index < loops_.size() ? loops_[index].real : -1;
}

void LateAudioDevice::SetMuted(eng::VoiceId voice, bool muted) {
  if (voice >= kEarlyVoice && static_cast<std::size_t>(voice - kEarlyVoice) < loops_.size()) {
    loops_[static_cast<std::size_t>(voice - kEarlyVoice)].muted = muted;
  }
  if (real_ != nullptr) {
    const eng::VoiceId real = RealVoice(voice);
    if (real >= 0) real_->SetMuted(real, muted);
  }
}

bool LateAudioDevice::IsPlaying(eng::VoiceId voice) const {
  if (!attached_) return voice >= kEarlyVoice && static_cast<std::size_t>(voice - kEarlyVoice) < loops_.size();
  const eng::VoiceId real = RealVoice(voice);
  return real_ != nullptr && real >= 0 && real_->IsPlaying(real);
}

}  // namespace app
