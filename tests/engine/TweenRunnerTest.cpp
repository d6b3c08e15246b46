/*
 * Checks how the scene's tween runner moves, scales and recolours objects over time, when
 * completion callbacks fire, and how timelines and cancelling behave. The tests share a fixture
 * that begins a scene holding one object. They start tweens through scene.Tweens(), advance frames
 * with Step, and then compare positions, frame numbers or callback counts. A tween changes nothing
 * until a frame is stepped, so the number of steps and their length decide how far it has got.
 */
#include <ostream>
#include "engine/TweenRunner.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/Image.h"

namespace {

using eng::Ease;

class Tweens : public test::SceneTest {
 protected:
  eng::GameObject* o = nullptr;
  void SetUp() override {
    o = scene.CreateObject("o");
    scene.Begin();
  }
};

struct EaseCase {
  Ease ease;
  int quarters;    // elapsed time in quarters of the duration
  float fraction;  // expected fraction of the way
};
// Short, readable test names in CTest.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << "ease" << static_cast<int>(c.ease) << "_q" << c.quarters; }


class EaseCurve : public Tweens, public ::testing::WithParamInterface<EaseCase> {};

// The move starts at x = 2 and ends at 10, so the distance is 8. OutQuad after two quarters has
// covered 0.75 of it, which puts x at 2 + 8 * 0.75 = 8. The y value is compared as well, since
// MoveX must leave it at 3.
TEST_P(EaseCurve, MovesTheChosenFractionOfTheWay) {
  const EaseCase c = GetParam();
  o->SetPosition({2, 3, 0});
  scene.Tweens().MoveX(o, 10, 1.0f, c.ease);
  Step(c.quarters, 0.25f);
  EXPECT_NEAR(o->Position().x, 2 + 8 * c.fraction, 1e-4f);
  EXPECT_FLOAT_EQ(o->Position().y, 3);
}

// The InOutSine fractions follow (1 - cos(pi * t)) / 2, which gives 0.1464466 at t = 0.25. Default
// is sampled only at the halfway point, where linear and sine both give 0.5, so this case does not
// pin down which curve it stands for.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 1, 0.25f}, EaseCase{Ease::Default, 2, 0.5f},
                                           EaseCase{Ease::InOutSine, 1, 0.1464466f}, EaseCase{Ease::InOutSine, 2, 0.5f},
                                           EaseCase{Ease::InOutSine, 3, 0.8535534f}, EaseCase{Ease::OutQuad, 2, 0.75f},
                                           EaseCase{Ease::OutQuad, 4, 1.0f}));

TEST_F(Tweens, ReachesTheExactTargetAtItsDurationAndCompletesOnce) {
  int done = 0;
  o->SetPosition({0.1f, 0.3f, 0});
  scene.Tweens().MoveY(o, 7.7f, 0.5f, Ease::InOutSine, [&] { ++done; });
  // The half-second tween ends on step 30, so after 29 steps it must still be short of the target
  // and silent.
  Step(29);
  EXPECT_NE(o->Position().y, 7.7f);
  EXPECT_EQ(done, 0);
  Step(1);
  // An exact comparison, because start plus distance may round to something beside 7.7; the last
  // frame has to land on the target value itself.
  EXPECT_EQ(o->Position().y, 7.7f);
  EXPECT_EQ(o->Position().x, 0.1f);
  EXPECT_EQ(done, 1);
  Step(30);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(scene.Tweens().IsTweening(o));
}

TEST_F(Tweens, ScaleColourAndAlphaReachTheirTargets) {
  auto* img = o->AddComponent<eng::Image>();
  img->color = {1, 0, 0, 1};
  scene.Tweens().Scale(o, {2, 3, 1}, 0.2f);
  scene.Tweens().ColorTo(img, {0, 0, 1, 0.5f}, 0.2f);
  // Two tweens write the same alpha. ColorTo ends first, heading for 0.5, while AlphaTo runs on to
  // 0.4 s, so the alpha left at the end is 0.25.
  scene.Tweens().AlphaTo(img, 0.25f, 0.4f);
  Step(24);
  EXPECT_EQ(o->LocalScale(), (eng::Vec3{2, 3, 1}));
  EXPECT_EQ(img->color, (eng::Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST_F(Tweens, CancelEndsWithoutCompleting) {
  int done = 0;
  scene.Tweens().MoveX(o, 10, 1.0f, Ease::Linear, [&] { ++done; });
  scene.Tweens().Scale(o, {2, 2, 2}, 1.0f, Ease::Linear, [&] { ++done; });
  Step(2, 0.25f);
  // One call ends both the move and the scale, and neither callback may run. Two quarter steps of
  // a linear move from 0 to 10 leave x at 5, where it must stay.
  scene.Tweens().Cancel(o);
  const eng::Vec3 at = o->Position();
  EXPECT_FALSE(scene.Tweens().IsTweening(o));
  Step(8, 0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(o->Position(), at);
  EXPECT_FLOAT_EQ(at.x, 5);
}

TEST_F(Tweens, CallbackMayStartTheNextTweenWhichAdvancesFromTheNextFrame) {
  std::vector<float> doneAt;
  auto& tweens = scene.Tweens();
  tweens.MoveX(o, 1, 0.25f, Ease::Linear, [&] {
    doneAt.push_back(o->Position().x);
    // Started while the runner is finishing the first tween, so it must not advance in that same
    // frame: x is still 1 after the first step. It then goes from 1 to 3 in two steps, passing 2.
    tweens.MoveX(o, 3, 0.5f, Ease::Linear, [&] { doneAt.push_back(o->Position().x); });
  });
  Step(1, 0.25f);
  EXPECT_EQ(doneAt, (std::vector<float>{1}));
  EXPECT_EQ(o->Position().x, 1);
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(o->Position().x, 2);
  Step(1, 0.25f);
  EXPECT_EQ(doneAt, (std::vector<float>{1, 3}));
}

TEST_F(Tweens, ZeroDurationCompletesOnTheNextAdvance) {
  int done = 0;
  scene.Tweens().MoveX(o, 4, 0, Ease::Linear, [&] { ++done; });
  // Even with no duration the call itself moves nothing; the jump and the callback belong to the
  // next step.
  EXPECT_EQ(o->Position().x, 0);
  Step(1);
  EXPECT_EQ(o->Position().x, 4);
  EXPECT_EQ(done, 1);
}

// An animation and a wait begun in frame N, from an update step or from input between frames,
// count from frame N + 1: a 0.5 s one ends ceil(0.5 * fps) frames later, whoever began it.
struct RoutineOwner : eng::Component {};

struct CountCase {
  int fps;
  bool fromUpdate;  // begun inside a frame's update step, else between frames
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.fps << (c.fromUpdate ? "fps_update" : "fps_input"); }

class CountsFromTheNextFrame : public Tweens, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountsFromTheNextFrame, HalfASecondTakesTheSameFramesWhoeverBeginsIt) {
  const CountCase c = GetParam();
  const float dt = 1.0f / static_cast<float>(c.fps);
  uint64_t tweenDone = 0, waitDone = 0, begun = 0;
  auto begin = [&] {
    scene.Tweens().MoveX(o, 1, 0.5f, Ease::Linear, [&] { tweenDone = scene.Frame(); });
    // The scene and the result pointer are passed as parameters, not captured. A coroutine copies
    // its parameters into its frame, whereas captures would live in this temporary lambda, which
    // is gone before the wait ends.
    o->AddComponent<RoutineOwner>()->StartRoutine([](const eng::Scene* s, uint64_t* out) -> eng::Routine {
      co_await eng::Wait(0.5);
      *out = s->Frame();
    }(&scene, &waitDone));
  };
  struct Starter : eng::Component {
    std::function<void()> once;
    void Update(float) override {
      // The member is emptied before the function is called, so later updates find nothing to run.
      if (once) std::exchange(once, nullptr)();
    }
  };
  // Runs a few frames first so that the starting frame number is above zero, which the assertion
  // below relies on.
  Step(3, dt);
  if (c.fromUpdate) {
    o->AddComponent<Starter>()->once = [&] { begun = scene.Frame(); begin(); };
    Step(1, dt);
  } else {
    begin();
    begun = scene.Frame();  // the input belongs to the gap before the next frame
  }
  ASSERT_GT(begun, 0u);
  Step(2 * c.fps, dt);
  // Gives 30, 60 and 72 frames for 60, 120 and 144 fps. The small amount taken off keeps a product
  // that lands a hair above a whole number from counting as an extra frame.
  const uint64_t frames = static_cast<uint64_t>(std::ceil(0.5 * c.fps - 1e-3));
  EXPECT_EQ(tweenDone - begun, frames);
  EXPECT_EQ(waitDone - begun, frames);
}

INSTANTIATE_TEST_SUITE_P(Rates, CountsFromTheNextFrame,
                         ::testing::Values(CountCase{60, true}, CountCase{120, true}, CountCase{144, true},
                                           CountCase{60, false}, CountCase{120, false}, CountCase{144, false}));

// A timeline runs frame for frame as the same steps chained through completion callbacks.
TEST_F(Tweens, ASequenceStepsAsNestedCallbacksWould) {
  using eng::TweenStep;
  eng::GameObject* nested = scene.CreateObject("nested");
  std::vector<std::pair<int, const char*>> seen;
  int frame = 0;
  eng::TweenRunner& tweens = scene.Tweens();
  tweens.Sequence({
      TweenStep::Scale(o, {0, 0, 1}, 0.2f),
      TweenStep::Call([&] { seen.push_back({frame, "seq shrunk"}); }),
      TweenStep::Wait(0.1f),
      TweenStep::MoveX(o, 3, 0.5f),
      TweenStep::Call([&] { seen.push_back({frame, "seq moved"}); }),
  });
  tweens.Scale(nested, {0, 0, 1}, 0.2f, Ease::Default, [&] {
    seen.push_back({frame, "nested shrunk"});
    // Scaling to the size it already has changes nothing visible, so this stands in for the
    // timeline's 0.1 s wait.
    tweens.Scale(nested, {0, 0, 1}, 0.1f, Ease::Default, [&] {
      tweens.MoveX(nested, 3, 0.5f, Ease::Default, [&] { seen.push_back({frame, "nested moved"}); });
    });
  });
  // The callbacks capture this counter by reference and so record the frame being stepped. The
  // steps add up to 0.8 s, well within the 60 frames.
  for (frame = 1; frame <= 60; ++frame) {
    Step(1);
    EXPECT_EQ(o->Position().x, nested->Position().x) << frame;
    EXPECT_EQ(o->LocalScale(), nested->LocalScale()) << frame;
  }
  ASSERT_EQ(seen.size(), 4u);
  // Only the frame numbers are compared within each pair, so either side may report first in a
  // frame.
  EXPECT_EQ(seen[0].first, seen[1].first);
  EXPECT_EQ(seen[2].first, seen[3].first);
  EXPECT_EQ(o->Position().x, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, CancellingTheRunningStepEndsTheSequenceAndFreesIt) {
  using eng::TweenStep;
  int calls = 0;
  for (int round = 0; round < 3; ++round) {
    // Each round is cancelled after 10 of the move's 30 steps, so the call behind it is never
    // reached. The later 60 steps would expose a timeline that was still alive.
    scene.Tweens().Sequence({TweenStep::MoveX(o, 5, 0.5f), TweenStep::Call([&calls] { ++calls; })});
    Step(10);
    scene.Tweens().Cancel(o);
  }
  Step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
  scene.Tweens().Sequence({TweenStep::Call([&calls] { ++calls; })});
  EXPECT_EQ(calls, 1) << "a timeline runs at once up to its first animation";
}

}  // namespace
