#include "backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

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

}  // namespace
