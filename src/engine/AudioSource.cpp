/*
 * Starts voices on the scene's audio device and remembers the latest ones, so that a later mute or
 * hold reaches those still sounding. Without a device or a clip a play is still counted, but
 * nothing sounds.
 */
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
  // A voice started while muted or held still runs, so it can become audible partway through once
  // both flags are off.
  const VoiceId voice = dev->Play(clip, loop, volume, mute_ || held_, lastDelay_);
  if (voice >= 0) Remember(voice);
}

// Finished voices are dropped first, so the list holds what still sounds.
void AudioSource::Remember(VoiceId voice) {
  AudioDevice* dev = DeviceOf(*this);
  int kept = 0;
  for (int i = 0; i < voiceCount_; ++i) {
    if (dev != nullptr && dev->IsPlaying(voices_[static_cast<std::size_t>(i)])) {
      voices_[static_cast<std::size_t>(kept++)] = voices_[static_cast<std::size_t>(i)];
    }
  }
  voiceCount_ = kept;
  // Still full after the sweep: the oldest voice, at index 0, is shifted out, and the new one
  // takes index 15.
  if (voiceCount_ == kVoices) {
    for (int i = 1; i < kVoices; ++i) voices_[static_cast<std::size_t>(i - 1)] = voices_[static_cast<std::size_t>(i)];
    --voiceCount_;
  }
  voices_[static_cast<std::size_t>(voiceCount_++)] = voice;
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  ApplySilence();
}

void AudioSource::SetHeld(bool held) {
  held_ = held;
  ApplySilence();
}

void AudioSource::ApplySilence() {
  AudioDevice* dev = DeviceOf(*this);
  if (dev == nullptr) return;
  for (int i = 0; i < voiceCount_; ++i) {
    const VoiceId voice = voices_[static_cast<std::size_t>(i)];
    // Both flags feed the device's one mute, so letting go of a hold leaves a muted source silent.
    if (dev->IsPlaying(voice)) dev->SetMuted(voice, mute_ || held_);
  }
}

bool AudioSource::IsPlaying() const {
  AudioDevice* dev = DeviceOf(*this);
  if (dev == nullptr) return false;
  for (int i = 0; i < voiceCount_; ++i) {
    if (dev->IsPlaying(voices_[static_cast<std::size_t>(i)])) return true;
  }
  return false;
}

}  // namespace eng
