/*
 * Checks which sound source plays, how often and whether it is muted, in a menu scene built anew
 * for each test. The tests call the audio controller directly or play through the scene, then
 * compare the play counts of all sources at once, so a sound on the wrong source fails too. The
 * ambient loop starts in the first frame and accounts for one play in the totals. The stored sound
 * setting takes hold only when that frame ends, which is why some tests use Tick and EndFrame
 * separately.
 */
#include "fx/AudioController.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "engine/Image.h"
#include "engine/AudioSource.h"
#include "fx/Sound.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

using sw::AudioController;
using Effect = sw::Sound;

// Sources are built in the order of the Sound enum, so a sound's source is at its value.
std::size_t At(Effect s) { return static_cast<std::size_t>(s); }
// Play counts with the given counts at their sounds and 0 for every other.
std::vector<int> Counts(std::initializer_list<std::pair<Effect, int>> plays) {
  std::vector<int> out(sw::kSoundCount, 0);
  for (const auto& [sound, n] : plays) out[At(sound)] = n;
  return out;
}

// Sound means this fixture from here on, so the enum is reached through Effect.
class Sound : public test::MenuScene {
 protected:
  void SetUp() override { Build(); }
  const std::vector<eng::AudioSource*>& Sources() const { return AudioController::instance->allAudio; }
  std::vector<int> PlayCounts() const {
    std::vector<int> out;
    for (const eng::AudioSource* s : Sources()) out.push_back(s->PlayCount());
    return out;
  }
};

TEST_F(Sound, SourcesAllMutedUntilTheFirstFrameEndsWithTheAmbientLoopPlaying) {
  ASSERT_EQ(Sources().size(), static_cast<std::size_t>(sw::kSoundCount));
  // Only the tick is run, without EndFrame, to look at the state in the middle of the first frame:
  // the loop already plays but is still muted.
  scene->Tick(kStep);
  for (const eng::AudioSource* s : Sources()) EXPECT_TRUE(s->Mute());
  EXPECT_EQ(PlayCounts(), Counts({{Effect::Ambient, 1}}));
  EXPECT_TRUE(Sources()[At(Effect::Ambient)]->loop);
  EXPECT_TRUE(Sources()[At(Effect::Ambient)]->IsPlaying());
}

TEST_F(Sound, StoredSettingAppliesAtTheEndOfTheFirstFrame) {
  ASSERT_NE(sw::GameCore::instance, nullptr);
  for (bool on : {false, true}) {
    // A fresh scene for each value, because the setting is applied at the end of a first frame.
    Build();
    sw::GameCore::instance->SetSound(on);
    scene->Tick(kStep);
    scene->EndFrame();
    SCOPED_TRACE(on);
    for (const eng::AudioSource* s : Sources()) EXPECT_EQ(s->Mute(), !on);
    const AudioController& a = *AudioController::instance;
    EXPECT_EQ(sw::UIController::instance->musicButtonImage->sprite, on ? a.spriteOn : a.spriteOff);
    // Holds for both values: switching sound off mutes the loop but does not stop it.
    EXPECT_TRUE(Sources()[At(Effect::Ambient)]->IsPlaying());
  }
}

TEST_F(Sound, EachEffectPlaysItsOwnSource) {
  Frame();
  const struct {
    void (AudioController::*play)();
    Effect sound;
  } cases[] = {{&AudioController::LoseGameSound, Effect::Lose},
               {&AudioController::ButtonClickSound, Effect::Click},
               {&AudioController::BlackBlockSound, Effect::BlackBlock},
               {&AudioController::CoinSound, Effect::Coin},
               {&AudioController::ThrowSound, Effect::Throw},
               {&AudioController::SinkSound, Effect::Sink}};
  for (const auto& c : cases) {
    // Starts from the counts so far, so the ambient play and the effects of earlier cases do not
    // matter; only the one source may go up.
    std::vector<int> expected = PlayCounts();
    ++expected[At(c.sound)];
    (AudioController::instance->*c.play)();
    EXPECT_EQ(PlayCounts(), expected) << At(c.sound);
  }
}

TEST_F(Sound, BreakSoundPlaysTheVariantThatIsDrawn) {
  Frame();
  // 0 picks BreakA and 1 picks BreakB, so these five draws give two plays of A and three of B.
  random.PushInts({1, 0, 0, 1, 1});
  for (int i = 0; i < 5; ++i) AudioController::instance->BreakBlockSound();
  EXPECT_EQ(PlayCounts(), Counts({{Effect::BreakA, 2}, {Effect::BreakB, 3}, {Effect::Ambient, 1}}));
}

TEST_F(Sound, CoinStartsAThousandSamplesLate) {
  Frame();
  AudioController::instance->CoinSound();
  const eng::AudioSource& coin = *Sources()[At(Effect::Coin)];
  EXPECT_EQ(coin.LastDelaySamples(), 1000);
  // The delay must also reach the audio output, not just the source's own record.
  EXPECT_EQ(audio.Plays().back().clip, coin.clip);
  EXPECT_EQ(audio.Plays().back().delaySamples, 1000);
}

// A throw whooshes when a star leaves the hand; a block that sinks past the spikes sounds only
// when it costs a life, not under a shield.
TEST_F(Sound, AThrowWhooshesAndASunkBlockSoundsWhenItCostsALife) {
  // Stored before the scene is built again, so that the new scene starts with the tutorial done.
  prefs.SetString("Tutorial", "Success");
  Build();
  Tap("startButton");
  ASSERT_TRUE(RunUntil([this] { return InRun(); }));
  sw::GameCore& core = *sw::GameCore::instance;
  const std::size_t throwSound = At(Effect::Throw), sinkSound = At(Effect::Sink);
  Tap("left");
  EXPECT_EQ(Sources()[throwSound]->PlayCount(), 1);

  auto sink = [&] {
    sw::SpawnBlockController& spawner = *sw::SpawnBlockController::instance;
    eng::GameObject* column = sw::MoveLineController::instance->moveLineTransform[0][0];
    // Puts a white block low in the first column, where the spikes find it at their next look.
    spawner.RankingBlock(spawner.GetWhiteBlock(), column, {column->Position().x, 0.9f, 0});
    Run(0.3);  // the spikes look every quarter of a second
  };
  ASSERT_TRUE(core.isImmun);  // the start shield
  // The same drop is made twice, and only the shield differs. Under it the block costs no life and
  // makes no sound; without it lives go from 3 to 2 and the sink sound plays once.
  sink();
  EXPECT_EQ(core.lives, 3);
  EXPECT_EQ(Sources()[sinkSound]->PlayCount(), 0);
  core.isImmun = false;
  sink();
  EXPECT_EQ(core.lives, 2);
  EXPECT_EQ(Sources()[sinkSound]->PlayCount(), 1);
}

}  // namespace
