/*
 * Checks when a component's coroutines resume: after a timed wait, at the end of a frame, or not
 * at all once they are stopped. A routine runs at once up to its first wait; after that only the
 * scene's frames move it on, so the tests step the scene and look at what the routines noted. Most
 * tests step whole frames, while those about the end of the frame call Tick and EndFrame
 * themselves to look between the two. The vectors and counters that routines write to belong to
 * the test body and are reached through pointers passed as parameters.
 */
#include <ostream>
#include "engine/RoutineScheduler.h"

#include <cmath>

#include "EngineFixture.h"

namespace {

using eng::EndOfFrame;
using eng::Routine;
using eng::Wait;
using test::Log;

// Notes the frame at which each wait of the routine was over.
Routine WaitAndNote(const eng::Scene* scene, double seconds, std::vector<uint64_t>* resumed, int times = 1) {
  for (int i = 0; i < times; ++i) {
    co_await Wait(seconds);
    // Each further wait begins in the frame where the previous one ended, so the noted frames are
    // evenly spaced.
    resumed->push_back(scene->Frame());
  }
}

struct Owner : eng::Component {};

class Routines : public test::SceneTest {
 protected:
  eng::Component* owner = nullptr;
  void SetUp() override {
    // The owner exists before the scene begins, so it is already active when a test starts its
    // first routine.
    owner = Object("owner", nullptr, false)->AddComponent<Owner>();
    scene.Begin();
  }
};

struct WaitCase {
  int fps;
  double seconds;
  int startFrame;  // frames stepped before the routine starts
};
// Short, readable test names in CTest.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.fps << "fps_" << c.seconds << "s_from" << c.startFrame; }


class WaitTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesInTheFirstFrameAtWhichTheTimeHasPassed) {
  const WaitCase c = GetParam();
  const float dt = 1.0f / static_cast<float>(c.fps);
  std::vector<uint64_t> resumed;
  Step(c.startFrame, dt);
  owner->StartRoutine(WaitAndNote(&scene, c.seconds, &resumed));
  // Each case's product is a whole number of frames: 5 s at 60 fps started at frame 17 gives 17 +
  // 300 = 317. The lower bound of 1 covers the zero wait, which started at frame 4 is due at frame
  // 5.
  const int expected = c.startFrame + std::max(1, static_cast<int>(std::lround(c.seconds * c.fps)));
  // Stops one frame short of the expected one; for the zero wait that means no step at all. Frame
  // times such as 1/144 are not exact in a float, yet their sum must not shift the wait by a
  // frame.
  Step(expected - c.startFrame - 1, dt);
  EXPECT_TRUE(resumed.empty()) << "too early";
  // Going two frames past the expected one lets a late resume show up with its wrong frame number
  // instead of an empty list.
  Step(3, dt);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0], static_cast<uint64_t>(expected));
}

INSTANTIATE_TEST_SUITE_P(Rates, WaitTiming,
                         ::testing::Values(WaitCase{60, 5, 0}, WaitCase{120, 5, 0}, WaitCase{144, 5, 0}, WaitCase{60, 5, 17},
                                           WaitCase{144, 5, 3}, WaitCase{60, 0.5, 1},
                                           // A zero wait still yields to the next frame.
                                           WaitCase{60, 0, 4}));

TEST_F(Routines, RunsAtOnceUpToItsFirstWait) {
  int steps = 0;
  // The counter is a parameter and not a capture. Parameters are copied into the coroutine's
  // frame, whereas captures stay in the lambda object, a temporary that is gone before the routine
  // resumes.
  owner->StartRoutine([](int* n) -> Routine {
    ++*n;
    co_await Wait(1);
    ++*n;
  }(&steps));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(scene.Routines().RunningCount(), 1);
  Step(60);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(Routines, EndOfFrameResumesAfterTheFrameItWasBegunIn) {
  std::vector<std::string> seen;
  scene.Tick(1.0f / 60);
  // Started between Tick and EndFrame, the routine still catches the end of this very frame.
  owner->StartRoutine([](std::vector<std::string>* s) -> Routine {
    co_await EndOfFrame();
    s->push_back("end");
    co_await EndOfFrame();
    s->push_back("end2");
  }(&seen));
  EXPECT_TRUE(seen.empty());
  // The second wait begins while this call is resuming routines. It must hold until the next
  // frame's end, or both strings would appear at once.
  scene.EndFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"end"}));
  scene.Tick(1.0f / 60);
  scene.EndFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"end", "end2"}));
}

// The ways in which a waiting routine can be ended from outside.
enum class Ending { StopHandle, DeactivateObject, DeactivateParent, DestroyComponent, StopAll };

class StoppedRoutine : public Routines, public ::testing::WithParamInterface<Ending> {};

TEST_P(StoppedRoutine, NeverResumes) {
  eng::GameObject* parent = Object("parent", nullptr, false);
  auto* c = Object("child", parent, false)->AddComponent<test::Probe>(&log, "c");
  std::vector<uint64_t> resumed;
  eng::RoutineHandle h = c->StartRoutine(WaitAndNote(&scene, 0.1, &resumed));
  // Two frames are well short of the 0.1 s wait, so the routine is still waiting when it is ended.
  Step(2);
  switch (GetParam()) {
    case Ending::StopHandle: c->StopRoutine(h); break;
    case Ending::DeactivateObject: c->gameObject()->SetActive(false); break;
    case Ending::DeactivateParent: parent->SetActive(false); break;
    case Ending::DestroyComponent: c->Destroy(); break;
    case Ending::StopAll: c->StopAllRoutines(); break;
  }
  // Turning everything back on shows that a routine ended by deactivation is gone for good and not
  // merely paused. After the destroy case this still goes through c, so the component must remain
  // readable here.
  c->gameObject()->SetActive(true);
  parent->SetActive(true);
  Step(60);
  EXPECT_TRUE(resumed.empty());
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedRoutine,
                         ::testing::Values(Ending::StopHandle, Ending::DeactivateObject, Ending::DeactivateParent,
                                           Ending::DestroyComponent, Ending::StopAll));

TEST_F(Routines, RoutineThatStopsItselfFinishesItsStepAndNeverResumes) {
  std::vector<std::string> seen;
  auto body = [](eng::Component* self, std::vector<std::string>* s) -> Routine {
    co_await Wait(0.1);
    // Both routines are due in the same frame. The first to resume stops them both, so the second
    // is dropped although its time has come. The running one must keep its coroutine frame until
    // its next wait, and so it still logs "after stop".
    self->StopAllRoutines();
    s->push_back("after stop");
    co_await Wait(0.1);
    s->push_back("resumed");
  };
  owner->StartRoutine(body(owner, &seen));
  owner->StartRoutine(body(owner, &seen));
  Step(60);
  EXPECT_EQ(seen, (std::vector<std::string>{"after stop"}));
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(Routines, StaleHandleDoesNotStopTheRoutineInItsOldSlot) {
  std::vector<uint64_t> first, second;
  eng::RoutineHandle old = owner->StartRoutine(WaitAndNote(&scene, 0.05, &first));
  // Kept aside to be used once the routine it names has ended.
  const eng::RoutineHandle copy = old;
  Step(10);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(scene.Routines().IsRunning(copy));
  const eng::RoutineHandle fresh = owner->StartRoutine(WaitAndNote(&scene, 0.05, &second));
  // The new routine has taken over the freed slot, so Stop must tell the handles apart by more
  // than the slot, or the stale copy would end the wrong routine.
  EXPECT_EQ(fresh.slot, copy.slot);
  scene.Routines().Stop(copy);
  Step(10);
  EXPECT_EQ(second.size(), 1u);
}

// A long wait begun first does not hold back shorter ones begun after it, nor a routine that
// waits again and again; each resumes in the frame the timing rule gives it.
TEST_F(Routines, ShortWaitsBegunAfterALongOneResumeOnTime) {
  constexpr int kFps = 60;
  std::vector<uint64_t> longWait, shortWait, repeated;
  owner->StartRoutine(WaitAndNote(&scene, 10, &longWait));
  Step(3);
  owner->StartRoutine(WaitAndNote(&scene, 0.05, &shortWait));
  owner->StartRoutine(WaitAndNote(&scene, 0.25, &repeated, 4));
  // The long wait ends at 10 * 60 = 600. The others start at frame 3: 0.05 s is 3 frames and ends
  // at 6, and 0.25 s is 15 frames, giving 18, 33, 48 and 63.
  Step(11 * kFps);
  EXPECT_EQ(longWait, (std::vector<uint64_t>{600}));
  EXPECT_EQ(shortWait, (std::vector<uint64_t>{6}));
  EXPECT_EQ(repeated, (std::vector<uint64_t>{18, 33, 48, 63}));
}

// A routine stopped while it waits for the end of the frame leaves the others' waits intact.
TEST_F(Routines, EndOfFrameWaitStoppedWhileWaitingLeavesOthersOnTime) {
  std::vector<std::string> seen;
  auto body = [](std::vector<std::string>* s, const char* name) -> Routine {
    co_await EndOfFrame();
    s->push_back(name);
  };
  eng::RoutineHandle first = owner->StartRoutine(body(&seen, "first"));
  // Stopped before any frame has ended, so its wait is still pending. The next frame's end must
  // pass over it, and a wait begun later must still work.
  owner->StopRoutine(first);
  Step(1);
  owner->StartRoutine(body(&seen, "second"));
  scene.Tick(1.0f / 60);
  scene.EndFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

TEST_F(Routines, RoutineStartedDuringAPassWaitsForTheNextFrame) {
  std::vector<uint64_t> inner;
  owner->StartRoutine([](eng::Component* self, const eng::Scene* s, std::vector<uint64_t>* out) -> Routine {
    co_await Wait(0);
    // Starts a zero wait while the scheduler is going through the due routines of frame 1. It must
    // not be picked up by that same pass, so it resumes in frame 2.
    self->StartRoutine(WaitAndNote(s, 0, out));
  }(owner, &scene, &inner));
  Step(1);
  EXPECT_TRUE(inner.empty());
  Step(1);
  EXPECT_EQ(inner, (std::vector<uint64_t>{2}));
}

// A slot freed by a routine that ended goes to the next one started; resuming by slot would put
// that newcomer first, so which of two due routines runs first would hang on what else ran.
TEST_F(Routines, RoutinesDueTogetherResumeInTheOrderTheyStarted) {
  auto everyFrame = [](Log* l, const char* name) -> Routine {
    for (;;) {
      co_await Wait(0);
      l->push_back(name);
    }
  };
  // Takes a slot ahead of "first" and ends in the first frame, which leaves that earlier slot free
  // for "second".
  owner->StartRoutine([]() -> Routine { co_await Wait(0); }());
  owner->StartRoutine(everyFrame(&log, "first"));
  Step(1);
  owner->StartRoutine(everyFrame(&log, "second"));
  // Throws away what "first" logged in the frame before "second" existed.
  Take();
  Step(2);
  EXPECT_EQ(Take(), (Log{"first", "second", "first", "second"}));
}

// One frame, in order: Updates, routines whose wait is over, value animations and their callbacks.
TEST_F(Routines, FrameRunsUpdatesThenRoutinesThenTweens) {
  struct Updater : eng::Component {
    Log* log = nullptr;
    void Update(float) override { log->push_back("update"); }
  };
  eng::GameObject* o = scene.CreateObject("o");
  o->AddComponent<Updater>()->log = &log;
  owner->StartRoutine([](Log* l) -> Routine {
    co_await Wait(0);
    l->push_back("routine");
  }(&log));
  // The duration is far shorter than a frame, so the animation ends in its first one. The callback
  // must already find the object exactly at its target.
  scene.Tweens().MoveX(o, 1, 0.001f, eng::Ease::Linear, [this, o] {
    log.push_back(o->Position().x == 1 ? "tween done at target" : "tween done early");
  });
  Step(1);
  EXPECT_EQ(Take(), (Log{"update", "routine", "tween done at target"}));
}

}  // namespace
