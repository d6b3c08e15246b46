// Trails, particles, gradients, animators and audio sources: the small components whose
// state the game's drawing and sound code reads.
#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Gradient.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"

namespace {

class Effects : public test::SceneTest {};

TEST_F(Effects, GradientInterpolatesBetweenKeysAndClampsOutside) {
  eng::Gradient g;
  g.Add(0, {1, 0, 0, 1});
  g.Add(0.5f, {0, 1, 0, 1});
  g.Add(1, {0, 0, 1, 0});
  // The inner samples sit halfway between two keys: 0.25 lies between the keys at 0 and 0.5, so
  // red and green each come out at 0.5, and 0.75 also halves the alpha, which falls from 1 to 0.
  // These fractions are exact in binary, so the colours can be compared with plain equality.
  const struct {
    float t;
    eng::Color c;
  } cases[] = {{-1, {1, 0, 0, 1}}, {0.25f, {0.5f, 0.5f, 0, 1}}, {0.75f, {0, 0.5f, 0.5f, 0.5f}}, {2, {0, 0, 1, 0}}};
  for (const auto& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.c) << c.t;
}

TEST_F(Effects, TrailKeepsPointsForItsLifetimeAndClearsOnActivation) {
  eng::GameObject* o = scene.CreateObject("o");
  auto* trail = o->AddComponent<eng::TrailRenderer>();
  trail->time = 0.1f;
  scene.Begin();
  for (int i = 0; i < 20; ++i) {
    o->SetPosition({static_cast<float>(i), 0, 0});
    Step(1, 0.01f);
  }
  // Twenty steps of 0.01 s outlast the 0.1 s lifetime, so the oldest points are gone. The ages 0,
  // 0.01 and so on up to 0.1 remain, both ends included, which makes 11.
  EXPECT_EQ(trail->PointCount(), 11);
  // No step runs between the two calls, so the points cannot have aged out: switching the object
  // off and on is what empties the trail.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(Effects, ParticlesBurstThenDieAndFollowTheirOwnSequence) {
  eng::GameObject* o = scene.CreateObject("o");
  auto* a = o->AddComponent<eng::ParticleSystem>();
  auto* child = scene.CreateObject("child", o)->AddComponent<eng::ParticleSystem>();
  a->maxParticles = 8;
  a->burst = 12;
  scene.Begin();
  a->Play();
  // The burst asks for 12 particles and is cut to the limit of 8.
  EXPECT_EQ(a->AliveCount(), 8);
  // Only the parent was played; the call also reaches the particle system on the child object.
  EXPECT_EQ(child->PlayCount(), 1);
  Step(60);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(a->AliveCount(), 0);
}

TEST_F(Effects, AnimatorRebindsToItsEntryStateOnActivation) {
  eng::GameObject* o = scene.CreateObject("o");
  auto* anim = o->AddComponent<eng::Animator>();
  scene.Begin();
  anim->SetTrigger("hit");
  // The same trigger twice in a row counts as two.
  anim->SetTrigger("hit");
  anim->SetBool("run", true);
  EXPECT_EQ(anim->TriggerCount("hit"), 2);
  EXPECT_EQ(anim->LastTrigger(), "hit");
  EXPECT_TRUE(anim->GetBool("run"));
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(anim->LastTrigger(), "");
  EXPECT_FALSE(anim->GetBool("run"));
}

class FakeAudio : public eng::AudioDevice {
 public:
  struct Play {
    eng::ClipId clip;
    bool muted;
    int delay;
  };
  std::vector<Play> plays;
  std::vector<std::pair<eng::VoiceId, bool>> mutes;
  // One answer for every voice; a test clears it to make all voices appear finished.
  bool playing = true;
  eng::ClipId CreateClip(const std::vector<float>&) override { return 1; }
  eng::VoiceId Play(eng::ClipId clip, bool, float, bool muted, int delay) override {
    plays.push_back({clip, muted, delay});
    // Voice ids are the running number of the play, starting at 1, so the tests can name a voice
    // by its order.
    return static_cast<eng::VoiceId>(plays.size());
  }
  void SetMuted(eng::VoiceId v, bool m) override { mutes.emplace_back(v, m); }
  bool IsPlaying(eng::VoiceId) const override { return playing; }
};

TEST(AudioSource, PlaysThroughTheDeviceAndMutesTheRunningVoice) {
  FakeAudio audio;
  eng::Platform platform;
  platform.audio = &audio;
  eng::Scene s(platform, 100, 100);
  auto* src = s.CreateObject("o")->AddComponent<eng::AudioSource>();
  src->clip = 3;
  s.Begin();
  // With no voice sounding there is nothing to tell the device; the source keeps the setting and
  // hands it over with the next play.
  src->SetMute(true);
  EXPECT_TRUE(audio.mutes.empty());
  src->PlayDelayed(441);
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_TRUE(audio.plays[0].muted);
  EXPECT_EQ(audio.plays[0].delay, 441);
  src->SetMute(false);
  EXPECT_EQ(audio.mutes, (std::vector<std::pair<eng::VoiceId, bool>>{{1, false}}));
  audio.playing = false;
  EXPECT_FALSE(src->IsPlaying());
  // The voice has ended, so this change stays in the source and the device hears of no second
  // mute.
  src->SetMute(true);
  EXPECT_EQ(audio.mutes.size(), 1u);
  EXPECT_EQ(src->PlayCount(), 1);
}

// Overlapping plays of one source: muting reaches every voice still sounding, not the newest.
TEST(AudioSource, MuteReachesEveryVoiceThatStillPlays) {
  FakeAudio audio;
  eng::Platform platform;
  platform.audio = &audio;
  eng::Scene s(platform, 100, 100);
  auto* src = s.CreateObject("o")->AddComponent<eng::AudioSource>();
  src->clip = 3;
  s.Begin();
  for (int i = 0; i < 3; ++i) src->Play();
  src->SetMute(true);
  EXPECT_EQ(audio.mutes, (std::vector<std::pair<eng::VoiceId, bool>>{{1, true}, {2, true}, {3, true}}));
  // Many more plays than the source remembers: the newest ones are still all reached.
  audio.mutes.clear();
  // These plays get the ids 4 to 43. The fake reports all 43 voices as still playing, so only the
  // source's own memory of 16 voices limits how many calls the unmute makes, and the newest, 43,
  // comes last.
  for (int i = 0; i < 40; ++i) src->Play();
  src->SetMute(false);
  ASSERT_FALSE(audio.mutes.empty());
  EXPECT_EQ(audio.mutes.back(), (std::pair<eng::VoiceId, bool>{43, false}));
  EXPECT_EQ(audio.mutes.size(), 16u);
}

}  // namespace
