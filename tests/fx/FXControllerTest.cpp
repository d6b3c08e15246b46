/*
 * Follows the shield and debuff effects through time: the protection flag, the animator's warning
 * booleans, the bubble's alpha, the scale of the heart shields and the cloud's triggers. Each test
 * calls Begin first, starts an effect and then steps the scene to moments just before and after a
 * change. A shield passes through a warning, its end and, two seconds later, the clearing of its
 * display, so a new one may arrive in any of these phases. Debuffs have a count of their own and
 * finish with an End trigger.
 */
#include "engine/Animator.h"
#include "fx/ShieldBubble.h"
#include "throwing/ThrowSceneFixture.h"

namespace test {
namespace {

class Shield : public ThrowSceneTest {
 protected:
  eng::Animator& Anim() { return *fx->shieldAnimator; }
  bool Ending() { return Anim().GetBool("EndingTime"); }
  bool Ended() { return Anim().GetBool("EndTime"); }
  float HeartScale() const { return fx->heartShieldsTransform[0]->LocalScale().x; }
};

// Whole seconds from the start of a shield. The warning comes two seconds before the end but not
// before second 1, and the display clears two seconds after the end: 6 gives 4, 6 and 8, while 1
// gives 1, 1 and 3.
struct Timeline {
  int time;
  int warningAt, offAt, clearedAt;
};

const Timeline kTimelines[] = {{8, 6, 8, 10}, {6, 4, 6, 8}, {3, 1, 3, 5}, {1, 1, 1, 3}};

// Sampled just before and just after each whole second.
TEST_F(Shield, TimelineOfEachLength) {
  Begin();
  for (const Timeline& t : kTimelines) {
    StepSeconds(3);  // the previous shield's display has finished
    fx->StartImmunParticle(t.time);
    for (int s = 1; s <= t.clearedAt; ++s) {
      // 64 steps make one second, so 63 stop just short of it and one more reaches it. A 3 second
      // shield still protects after step 63 of its third second and is gone a step later.
      Step(63);
      EXPECT_EQ(core->isImmun, s <= t.offAt) << t.time << " before " << s;
      Step(1);
      EXPECT_EQ(core->isImmun, s < t.offAt) << t.time << " at " << s;
      EXPECT_EQ(Ending(), s >= t.warningAt && s < t.clearedAt) << t.time << " at " << s;
      EXPECT_EQ(Ended(), s >= t.offAt && s < t.clearedAt) << t.time << " at " << s;
      EXPECT_EQ(fx->isActiveCourImmun, s < t.clearedAt) << t.time << " at " << s;
    }
  }
}

// The bubble shows exactly while a shield protects, then fades over half a second and stays
// away: clearing the booleans 2 s after the end is not a new shield. A run's 8 s shield, then a
// 6 s one from 12 s; samples in seconds of the run.
TEST_F(Shield, BubbleShowsWhileTheShieldProtectsPlusItsFade) {
  Begin();
  const auto* bubble = fx->shield->GetComponent<sw::ShieldBubble>();
  ASSERT_NE(bubble, nullptr);
  enum Look { kFull, kBlinking, kFading, kHidden };
  struct Sample {
    double at;
    Look look;
  };
  // The first shield warns from 6 and ends at 8, the second, started at 12, warns from 16 and ends
  // at 18. The samples a quarter of a second after an end fall in the fade, those at 0.6 after it.
  const Sample samples[] = {{0.5, kFull},   {5.5, kFull},     {6.5, kBlinking},  {7.9, kBlinking}, {8.25, kFading},
                            {8.6, kHidden}, {9.9, kHidden},   {10.1, kHidden},   {10.9, kHidden},  {11.5, kHidden},
                            {12.5, kFull},  {16.5, kBlinking}, {18.25, kFading}, {18.6, kHidden},  {20.5, kHidden}};
  core->StartGame();
  double now = 0;
  for (const Sample& s : samples) {
    if (now < 12 && s.at > 12) {
      // Stops at exactly 12 to start the second shield, then steps the remaining half second to
      // the sample at 12.5.
      StepSeconds(12 - now);
      now = 12;
      fx->StartImmunParticle(6);
    }
    StepSeconds(s.at - now);
    now = s.at;
    const float alpha = bubble->Alpha();
    SCOPED_TRACE(s.at);
    EXPECT_EQ(core->isImmun, s.look == kFull || s.look == kBlinking);
    switch (s.look) {
      case kFull:
        EXPECT_EQ(alpha, 1.0f);
        break;
      case kBlinking:
        // Alpha swings while blinking, so its exact value is left open and the warning flag tells
        // this look from a steady one.
        EXPECT_GT(alpha, 0.0f);
        EXPECT_TRUE(Ending());
        break;
      case kFading:
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 1.0f);
        break;
      case kHidden:
        EXPECT_EQ(alpha, 0.0f);
        break;
    }
  }
}

TEST_F(Shield, HeartShieldsGrowAndShrinkOverHalfASecond) {
  Begin();
  fx->StartImmunParticle(3);
  EXPECT_EQ(HeartScale(), 0.0f);
  StepSeconds(0.25);
  EXPECT_GT(HeartScale(), 0.0f);
  EXPECT_LT(HeartScale(), 1.0f);
  StepSeconds(0.25);
  EXPECT_EQ(HeartScale(), 1.0f);
  // Four seconds after the start: the shield ended at 3 and the half second of shrinking is over.
  StepSeconds(3.5);
  EXPECT_EQ(HeartScale(), 0.0f);
}

TEST_F(Shield, ANewShieldReplacesTheRestEvenWhenItEndsSooner) {
  Begin();
  fx->StartImmunParticle(8);
  StepSeconds(1);
  fx->StartImmunParticle(6);
  EXPECT_EQ(HeartScale(), 0.0f);
  // Now 6.9 seconds after the first start. The next step passes 7, where the second shield ends,
  // while the first would have lasted until 8.
  StepSeconds(5.9);
  EXPECT_TRUE(core->isImmun);
  StepSeconds(0.2);
  EXPECT_FALSE(core->isImmun);
}

TEST_F(Shield, AShieldStartedInTheFinalSecondsClearsTheWarnings) {
  Begin();
  fx->StartImmunParticle(3);
  // Second 4 lies between the end at 3 and the clearing at 5, when both booleans are still set.
  StepSeconds(4);
  ASSERT_TRUE(Ended());
  fx->StartImmunParticle(3);
  EXPECT_FALSE(Ending());
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(core->isImmun);
  StepSeconds(5);
  EXPECT_FALSE(fx->isActiveCourImmun);
}

// A time below one second would otherwise count down past zero for ever.
TEST_F(Shield, ZeroOrNegativeTimesLastOneSecond) {
  Begin();
  for (int time : {0, -4}) {
    fx->StartImmunParticle(time);
    fx->StartDebuffParticle(time);
    StepSeconds(1.1);
    EXPECT_FALSE(core->isImmun) << time;
    EXPECT_FALSE(fx->isActiveCourDebuff) << time;
    // Lets the shield's display clear, two seconds after its end, before the next time is tried.
    StepSeconds(2);
  }
}

TEST_F(Shield, LosingResetsTheDisplayAtOnceAndLeavesTheFlags) {
  Begin();
  fx->StartImmunParticle(3);
  StepSeconds(1.5);
  const int starts = Anim().TriggerCount("Start");
  fx->ResetShieldLose();
  EXPECT_FALSE(Ending());
  EXPECT_EQ(Anim().TriggerCount("Start"), starts + 1);
  EXPECT_EQ(HeartScale(), 0.0f);
  StepSeconds(5);
  // The shield would have ended at 3, but the reset also stops its countdown, so 6.5 seconds after
  // the start both flags are still set.
  EXPECT_TRUE(core->isImmun);
  EXPECT_TRUE(fx->isActiveCourImmun);
  EXPECT_EQ(HeartScale(), 0.0f);
}

TEST_F(Shield, ASecondDebuffRestartsTheCloudAndCountsAnew) {
  Begin();
  eng::Animator& cloud = *fx->cloudAnimator;
  fx->StartDebuffParticle(6);
  EXPECT_TRUE(fx->DebuffParticle->ActiveSelf());
  StepSeconds(3);
  // A mark set by the test itself; it vanishes only if the animator is put back to its entry
  // state.
  cloud.SetBool("probe", true);
  fx->StartDebuffParticle(6);
  EXPECT_FALSE(cloud.GetBool("probe"));  // back to the entry state
  EXPECT_EQ(cloud.LastTrigger(), "Start");
  // 8.9 seconds after the first start, well past its 6, so only the new count can keep the debuff
  // active.
  StepSeconds(5.9);
  EXPECT_TRUE(fx->isActiveCourDebuff);
  StepSeconds(0.2);
  EXPECT_FALSE(fx->isActiveCourDebuff);
  EXPECT_EQ(cloud.LastTrigger(), "End");
}

TEST_F(Shield, EndDebuffFiresEndOnlyWhileADebuffRuns) {
  Begin();
  eng::Animator& cloud = *fx->cloudAnimator;
  fx->EndDebuff();
  EXPECT_EQ(cloud.TriggerCount("End"), 0);
  fx->StartDebuffParticle(6);
  StepSeconds(1);
  fx->EndDebuff();
  EXPECT_FALSE(fx->isActiveCourDebuff);
  EXPECT_EQ(cloud.TriggerCount("End"), 1);
  // Long enough for the cancelled count to have run out; a second End would show that it was still
  // going.
  StepSeconds(6);
  EXPECT_EQ(cloud.TriggerCount("End"), 1);
}

TEST_F(Shield, ASecondControllerStepsAsideButStillTakesTheCloudsAnimator) {
  eng::GameObject* cloud = scene->CreateObject("otherCloud");
  auto* animator = cloud->AddComponent<eng::Animator>();
  auto* second = scene->CreateObject("otherFX")->AddComponent<sw::FXController>();
  // Set before Begin, so the cloud is in place when the second controller starts up and is then
  // destroyed.
  second->cloud = cloud;
  Begin();
  EXPECT_NE(fx, second);
  EXPECT_TRUE(second->Destroyed());
  EXPECT_EQ(second->cloudAnimator, animator);
}

}  // namespace
}  // namespace test
