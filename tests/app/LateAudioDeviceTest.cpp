#include "app/LateAudioDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backend/headless/NullAudioDevice.h"

namespace {

std::vector<float> Tone() { return std::vector<float>(300, 0.5f); }

// The window opens its sound device after the first frame: what the scene set up before must
// reach it, and the ids handed out before must keep working after.
TEST(LateAudioDevice, HandsClipsAndLoopsOverOnAttach) {
  app::LateAudioDevice late;
  const eng::ClipId made = late.CreateClip(Tone);
  const eng::ClipId given = late.CreateClip(std::vector<float>(120, 0.1f));
  const eng::VoiceId ambient = late.Play(made, true, 0.5f, false, 0);
  const eng::VoiceId early = late.Play(given, false, 1.0f, false, 0);
  EXPECT_TRUE(late.IsPlaying(ambient));
  EXPECT_FALSE(late.IsPlaying(early));
  late.SetMuted(ambient, true);

  auto owned = std::make_unique<backend::NullAudioDevice>();
  backend::NullAudioDevice* real = owned.get();
  late.Attach(std::move(owned));
  ASSERT_EQ(real->Clips(), 2);
  EXPECT_EQ(real->ClipLength(1), 300);
  EXPECT_EQ(real->ClipLength(2), 120);
  // Only the loop is played on the real device, muted as it was left.
  ASSERT_EQ(real->Plays().size(), 1u);
  EXPECT_TRUE(real->Plays()[0].loop);
  EXPECT_TRUE(real->Plays()[0].muted);
  EXPECT_FLOAT_EQ(real->Plays()[0].volume, 0.5f);
  EXPECT_TRUE(late.IsPlaying(ambient));
  EXPECT_FALSE(late.IsPlaying(early));

  late.SetMuted(ambient, false);
  const eng::VoiceId after = late.Play(given, true, 1.0f, false, 0);
  EXPECT_TRUE(late.IsPlaying(after));
  EXPECT_EQ(real->Plays().back().clip, 2);
  EXPECT_FALSE(real->IsMuted(0)) << "unmuting the early loop reaches the real voice";
  EXPECT_EQ(late.Play(99, false, 1, false, 0), -1);
}

// The page hands the sounds over a clip or a few per frame: silent until the last is made,
// a clip made meanwhile is not lost, and the loop starts once, at the end.
TEST(LateAudioDevice, HandsOverInStepsAndStartsTheLoopsAtTheEnd) {
  app::LateAudioDevice late;
  const eng::ClipId first = late.CreateClip(Tone);
  const eng::VoiceId ambient = late.Play(first, true, 0.5f, false, 0);
  late.CreateClip(Tone);
  auto owned = std::make_unique<backend::NullAudioDevice>();
  backend::NullAudioDevice* real = owned.get();
  late.Open(std::move(owned));
  const auto oneAtATime = [] { return false; };
  EXPECT_TRUE(late.HandOver(oneAtATime));
  EXPECT_EQ(real->Clips(), 1);
  const eng::ClipId meanwhile = late.CreateClip(std::vector<float>(50, 0.2f));
  EXPECT_FALSE(late.Attached());
  EXPECT_TRUE(real->Plays().empty());
  EXPECT_TRUE(late.HandOver(oneAtATime));
  EXPECT_FALSE(late.HandOver(oneAtATime));
  EXPECT_TRUE(late.Attached());
  ASSERT_EQ(real->Clips(), 3);
  EXPECT_EQ(real->ClipLength(3), 50);
  ASSERT_EQ(real->Plays().size(), 1u);
  EXPECT_EQ(real->Plays()[0].clip, first);
  EXPECT_TRUE(late.IsPlaying(ambient));
  EXPECT_FALSE(late.HandOver(oneAtATime));
  late.Play(meanwhile, false, 1, false, 0);
  EXPECT_EQ(real->Plays().size(), 2u);
}

}  // namespace
