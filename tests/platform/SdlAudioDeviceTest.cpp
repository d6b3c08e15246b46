#include "backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/MemoryLog.h"

namespace {

TEST(SdlAudioDevice, MutedLoopKeepsPlayingAndStaleVoicesAreIgnored) {
  test::MemoryLog log;
  auto audio = backend::SdlAudioDevice::Open(log);
  if (!audio) GTEST_SKIP() << "no mixer on this machine";
  const eng::ClipId clip = audio->CreateClip(std::vector<float>(4410, 0.25f));
  const eng::VoiceId loop = audio->Play(clip, true, 0.5f, false, 0);
  const eng::VoiceId delayed = audio->Play(clip, false, 1.0f, true, 2205);
  ASSERT_GE(loop, 0);
  ASSERT_GE(delayed, 0);
  EXPECT_NE(loop, delayed);
  audio->SetMuted(loop, true);
  EXPECT_TRUE(audio->IsPlaying(loop));
  EXPECT_FALSE(audio->IsPlaying(loop + 256));  // same channel, another voice's id
  EXPECT_EQ(audio->Play(clip + 1, false, 1, false, 0), -1);
}

// A mixer may grant another rate or channel count: clips are converted to it, so a second of
// sound lasts a second and the coin's 1000-sample delay stays 1000 / 44100 s.
struct Granted {
  int frequency, channels;
};

TEST(SdlAudioDevice, ClipsAreConvertedToTheGrantedFormatKeepingTheirLengthAndDelay) {
  std::vector<float> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * 1000.0f * static_cast<float>(i) / 44100);
  for (const Granted g : {Granted{44100, 2}, Granted{48000, 2}, Granted{22050, 1}, Granted{48000, 6}}) {
    SCOPED_TRACE(std::to_string(g.frequency) + " Hz x" + std::to_string(g.channels));
    const backend::SdlAudioDevice::Format to{g.frequency, AUDIO_S16SYS, g.channels};
    const std::vector<Uint8> pcm = backend::SdlAudioDevice::Convert(tone, 1000, to);
    const size_t frameBytes = 2 * static_cast<size_t>(g.channels);
    ASSERT_EQ(pcm.size() % frameBytes, 0u);
    const double seconds = static_cast<double>(pcm.size() / frameBytes) / g.frequency;
    EXPECT_NEAR(seconds, (44100 + 1000) / 44100.0, 0.002);
    // The first sound after the silence comes 1000 / 44100 s in, on every channel.
    const auto* samples = reinterpret_cast<const Sint16*>(pcm.data());
    size_t first = 0;
    while (first < pcm.size() / 2 && std::abs(samples[first]) < 300) ++first;
    EXPECT_NEAR(static_cast<double>(first / static_cast<size_t>(g.channels)) / g.frequency, 1000 / 44100.0, 0.0006);
  }
}

}  // namespace
