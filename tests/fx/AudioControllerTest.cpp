#include "fx/AudioController.h"

#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "engine/Image.h"
#include "engine/AudioSource.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

using sw::AudioController;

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
  // The seven of the index table, then the throw and the sunk block.
  ASSERT_EQ(Sources().size(), 9u);
  scene->Tick(kStep);
  for (const eng::AudioSource* s : Sources()) EXPECT_TRUE(s->Mute());
  EXPECT_EQ(PlayCounts(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Sources()[2]->loop);
  EXPECT_TRUE(Sources()[2]->IsPlaying());
}

TEST_F(Sound, StoredSettingAppliesAtTheEndOfTheFirstFrame) {
  ASSERT_NE(sw::GameCore::instance, nullptr);
  for (bool on : {false, true}) {
    Build();
    sw::GameCore::instance->SetSound(on);
    scene->Tick(kStep);
    scene->EndFrame();
    SCOPED_TRACE(on);
    for (const eng::AudioSource* s : Sources()) EXPECT_EQ(s->Mute(), !on);
    const AudioController& a = *AudioController::instance;
    EXPECT_EQ(sw::UIController::instance->musicButtonImage->sprite, on ? a.spriteOn : a.spriteOff);
    EXPECT_TRUE(Sources()[2]->IsPlaying());
  }
}

TEST_F(Sound, EachEffectPlaysItsOwnSource) {
  Frame();
  const struct {
    void (AudioController::*play)();
    int index;
  } cases[] = {{&AudioController::LoseGameSound, 3},
               {&AudioController::ButtonClickSound, 4},
               {&AudioController::BlackBlockSound, 5},
               {&AudioController::CoinSound, 6},
               {&AudioController::ThrowSound, 7},
               {&AudioController::SinkSound, 8}};
  for (const auto& c : cases) {
    std::vector<int> expected = PlayCounts();
    ++expected[c.index];
    (AudioController::instance->*c.play)();
    EXPECT_EQ(PlayCounts(), expected) << c.index;
  }
}

TEST_F(Sound, BreakSoundPlaysTheVariantThatIsDrawn) {
  Frame();
  random.PushInts({1, 0, 0, 1, 1});
  for (int i = 0; i < 5; ++i) AudioController::instance->BreakBlockSound();
  EXPECT_EQ(PlayCounts(), (std::vector<int>{2, 3, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Sound, CoinStartsAThousandSamplesLate) {
  Frame();
  AudioController::instance->CoinSound();
  const eng::AudioSource& coin = *Sources()[6];
  EXPECT_EQ(coin.LastDelaySamples(), 1000);
  EXPECT_EQ(audio.Plays().back().clip, coin.clip);
  EXPECT_EQ(audio.Plays().back().delaySamples, 1000);
}

// A throw whooshes when a star leaves the hand; a block that sinks past the spikes sounds only
// when it costs a life, not under a shield.
TEST_F(Sound, AThrowWhooshesAndASunkBlockSoundsWhenItCostsALife) {
  prefs.SetString("Tutorial", "Success");
  Build();
  Tap("startButton");
  Run(1.0);
  sw::GameCore& core = *sw::GameCore::instance;
  ASSERT_TRUE(core.isStartGame);
  const int throwSound = 7, sinkSound = 8;
  Tap("left");
  EXPECT_EQ(Sources()[throwSound]->PlayCount(), 1);

  auto sink = [&] {
    sw::SpawnBlockController& spawner = *sw::SpawnBlockController::instance;
    eng::GameObject* column = sw::MoveLineController::instance->moveLineTransform[0][0];
    spawner.RankingBlock(spawner.GetWhiteBlock(), column, {column->Position().x, 0.9f, 0});
    Run(0.3);  // the spikes look every quarter of a second
  };
  ASSERT_TRUE(core.isImmun);  // the start shield
  sink();
  EXPECT_EQ(core.lives, 3);
  EXPECT_EQ(Sources()[sinkSound]->PlayCount(), 0);
  core.isImmun = false;
  sink();
  EXPECT_EQ(core.lives, 2);
  EXPECT_EQ(Sources()[sinkSound]->PlayCount(), 1);
}

}  // namespace
