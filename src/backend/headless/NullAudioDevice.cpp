#include "backend/headless/NullAudioDevice.h"

#include <cstddef>

namespace backend {

eng::ClipId NullAudioDevice::CreateClip(const std::vector<float>& samples) {
  clipLengths_.push_back(static_cast<int>(samples.size()));
  return static_cast<eng::ClipId>(clipLengths_.size());  // ids start at 1
}

eng::VoiceId NullAudioDevice::Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) {
  if (clip <= 0 || clip > Clips()) return -1;
  plays_.push_back({clip, loop, volume, muted, delaySamples});
  return static_cast<eng::VoiceId>(plays_.size() - 1);
}

void NullAudioDevice::SetMuted(eng::VoiceId voice, bool muted) {
  if (voice >= 0 && voice < static_cast<int>(plays_.size())) plays_[static_cast<std::size_t>(voice)].muted = muted;
}

bool NullAudioDevice::IsPlaying(eng::VoiceId voice) const {
  return voice >= 0 && voice < static_cast<int>(plays_.size()) && plays_[static_cast<std::size_t>(voice)].loop;
}

int NullAudioDevice::ClipLength(eng::ClipId clip) const {
  return clip > 0 && clip <= Clips() ? clipLengths_[static_cast<std::size_t>(clip - 1)] : 0;
}

bool NullAudioDevice::IsMuted(eng::VoiceId voice) const {
  return voice >= 0 && voice < static_cast<int>(plays_.size()) && plays_[static_cast<std::size_t>(voice)].muted;
}

}  // namespace backend
