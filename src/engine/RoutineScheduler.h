#pragma once
// Runs the routines of one scene. Stopping a routine ends it without resuming it; a routine
// may stop itself (the stop takes effect when it next suspends). Routines due in the same pass
// resume in the order they were started, whatever else the scene ran before: play must not
// depend on which slots the sounds and the backdrop happened to leave free.
#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace eng {

class Component;
class GameObject;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  void StopAll(const GameObject* owner);
  bool IsRunning(RoutineHandle h) const;
  int RunningCount() const;

  // Called by the scene once per frame, in this order.
  void BeginFrame(double now, uint64_t frame) { now_ = now; frame_ = frame; }
  void ResumeTimed();
  void ResumeEndOfFrame();

  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }
  void StopEverything();
  // A routine of this scheduler has just begun a wait (its promise holds it).
  void Waiting(const Routine::promise_type& p);

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 0;
    uint64_t started = 0;  // the scene's count of starts when this one began
    bool live = false;
    bool stopRequested = false;
    bool resuming = false;  // on the call stack: destroying it now would pull the frame from under it
  };
  void Resume(uint32_t index);
  void Release(uint32_t index);
  void ResumeDue(Routine::promise_type::WaitKind kind);
  void Reserve();
  // A wait that ends without a pass finding it due (resumed or released).
  void WaitEnded(const Routine::promise_type& p);
  // Game time before which none of the timed waits it is given can be due.
  static double EarliestDue(const Routine::promise_type& p);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<RoutineHandle> due_;  // scratch of one resume pass, so the pass does not allocate
  int running_ = -1;  // slot being resumed, -1 when none
  uint64_t starts_ = 0;
  // Most frames resume nothing: a pass is skipped while no routine waits for the end of the
  // frame, and while game time is short of the earliest timed wait (a bound, kept low).
  int endOfFrameWaits_ = 0;
  double nextTimedDue_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace eng
