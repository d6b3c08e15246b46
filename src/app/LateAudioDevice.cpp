/*
 * Stands in for the sound device until the real one is ready. Clips and loops requested early are
 * recorded under ids of its own; Open takes the device, and repeated HandOver calls make the
 * recorded clips on it, then start the loops. From then on calls are forwarded, with early ids
 * translated. A null device ends in the attached state too, but silent.
 */
#include "app/LateAudioDevice.h"

#include <cstddef>
#include <utility>

namespace app {

void LateAudioDevice::Attach(std::unique_ptr<eng::AudioDevice> real) {
  Open(std::move(real));
  while (HandOver([] { return true; })) {
  }
}

void LateAudioDevice::Open(std::unique_ptr<eng::AudioDevice> real) {
  if (opened_) return;
  opened_ = true;
  opening_ = std::move(real);
}

// Returns true while clips remain to be made. At least one is made per call even if more() is
// already false, so a caller that is always late still finishes.
bool LateAudioDevice::HandOver(const std::function<bool()>& more) {
  if (!opened_ || attached_) return false;
  if (opening_ != nullptr) {
    // Clips the scene makes meanwhile join the queue (real_ is still null).
    for (bool first = true; made_ < clips_.size() && (first || more()); first = false, ++made_) {
      Clip& c = clips_[made_];
      c.real = c.make != nullptr ? opening_->CreateClip(c.make) : opening_->CreateClip(c.samples);
      c.samples = {};
    }
    if (made_ < clips_.size()) return true;
  }
  attached_ = true;
  real_ = std::move(opening_);
  if (real_ == nullptr) return false;
  // Loops start only now, when each clip has its real id, and with the latest muted flag.
  for (Loop& l : loops_) {
    l.real = real_->Play(clips_[static_cast<std::size_t>(l.clip - 1)].real, true, l.volume, l.muted, 0);
  }
  return false;
}

eng::ClipId LateAudioDevice::CreateClip(const std::vector<float>& samples) {
  Clip c;
  if (real_ != nullptr) {
    c.real = real_->CreateClip(samples);
  } else {
    c.samples = samples;
  }
  clips_.push_back(std::move(c));
  // Ids are the position plus one, so clip 1 is clips_[0] and stays valid across the handover.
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
  // An early one-shot is dropped, not queued: played after the handover it would come too late.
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
  // Recorded even before the handover, so the loop starts with this setting.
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
