/*
 * Stands in for a mixer by bookkeeping alone: clips, looping voices and recent plays each sit in a
 * vector. A loop's id is its index in loops_, while one-shot ids start far above, so a range check
 * tells them apart.
 */
#include "backend/headless/NullAudioDevice.h"

#include <cstddef>

namespace backend {

eng::ClipId NullAudioDevice::CreateClip(const std::vector<float>& samples) {
  clips_.push_back(Clip{static_cast<int>(samples.size()), nullptr});
  return static_cast<eng::ClipId>(clips_.size());  // ids start at 1
}

eng::ClipId NullAudioDevice::CreateClip(eng::ClipMaker make) {
  // A null maker becomes an empty clip, which still takes up an id.
  if (make == nullptr) return CreateClip(std::vector<float>{});
  clips_.push_back(Clip{0, make});
  return static_cast<eng::ClipId>(clips_.size());
}

NullAudioDevice::NullAudioDevice() { history_.reserve(kHistory); }

void NullAudioDevice::Record(const PlayCall& call) {
  // Dropping the older half keeps the capacity, so recording never allocates after start-up.
  if (history_.size() == kHistory) history_.erase(history_.begin(), history_.begin() + kHistory / 2);
  // At 512 entries the oldest 256 go first, so this push makes 257.
  history_.push_back(call);
}

eng::VoiceId NullAudioDevice::Play(eng::ClipId clip, bool loop, float volume, bool muted, int delaySamples) {
  // An id no clip has gives -1 and leaves no record.
  if (clip <= 0 || clip > Clips()) return -1;
  const PlayCall call{clip, loop, volume, muted, delaySamples};
  Record(call);
  if (!loop) return nextOneShot_++;
  loops_.push_back(call);
  return static_cast<eng::VoiceId>(loops_.size() - 1);
}

void NullAudioDevice::SetMuted(eng::VoiceId voice, bool muted) {
  // Changes the loop's own entry; history_ keeps the flag given to Play.
  if (voice >= 0 && voice < static_cast<int>(loops_.size())) loops_[static_cast<std::size_t>(voice)].muted = muted;
}

bool NullAudioDevice::IsPlaying(eng::VoiceId voice) const {
  return voice >= 0 && voice < static_cast<int>(loops_.size());
}

int NullAudioDevice::ClipLength(eng::ClipId clip) const {
  if (clip <= 0 || clip > Clips()) return 0;
  const Clip& c = clips_[static_cast<std::size_t>(clip - 1)];
  // The maker runs again on each call, as its length is not stored.
  return c.make != nullptr ? static_cast<int>(c.make().size()) : c.length;
}

bool NullAudioDevice::IsMuted(eng::VoiceId voice) const {
  return voice >= 0 && voice < static_cast<int>(loops_.size()) && loops_[static_cast<std::size_t>(voice)].muted;
}

}  // namespace backend
