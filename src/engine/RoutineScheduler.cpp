#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Component.h"

namespace eng {

namespace {
using WaitKind = Routine::promise_type::WaitKind;
constexpr double kTimeSlack = 1e-6;
constexpr std::size_t kInitialSlots = 64;
}  // namespace

RoutineScheduler::RoutineScheduler() {
  slots_.reserve(kInitialSlots);
  Reserve();
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

// The side vectors never hold more entries than there are slots; keeping their capacity in
// step means a pass or a release never allocates once the slot vector stopped growing.
void RoutineScheduler::Reserve() {
  freeSlots_.reserve(slots_.capacity());
  due_.reserve(slots_.capacity());
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  h.promise().scheduler = this;
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    Reserve();
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.started = ++starts_;
  s.live = true;
  s.stopRequested = false;
  s.resuming = false;
  const RoutineHandle handle{index, s.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
  // Careful: the routine may start others, which can grow slots_; never hold a Slot& across resume().
  Routine::Handle h = slots_[index].handle;
  WaitEnded(h.promise());
  h.promise().kind = WaitKind::None;
  const int previous = running_;
  running_ = static_cast<int>(index);
  slots_[index].resuming = true;
  h.resume();
  slots_[index].resuming = false;
  running_ = previous;
  if (h.done() || slots_[index].stopRequested) Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  Routine::Handle h = s.handle;
  if (h) WaitEnded(h.promise());
  s.handle = {};
  s.owner = nullptr;
  s.live = false;
  s.stopRequested = false;
  ++s.generation;
  freeSlots_.push_back(index);
  // Last, as the frame's locals may run code that starts or stops routines.
  if (h) h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Slot& s = slots_[h.slot];
  if (s.resuming) {
    s.stopRequested = true;
    return;
  }
  Release(h.slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (owner == nullptr) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && slots_[i].owner == owner) Stop({i, slots_[i].generation});
  }
}

void RoutineScheduler::StopAll(const GameObject* owner) {
  if (owner == nullptr) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.live && s.owner != nullptr && s.owner->gameObject() == owner) Stop({i, s.generation});
  }
}

void RoutineScheduler::StopEverything() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live) Stop({i, slots_[i].generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  if (h.slot >= slots_.size()) return false;
  const Slot& s = slots_[h.slot];
  return s.live && s.generation == h.generation && !s.stopRequested;
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += (s.live && !s.stopRequested) ? 1 : 0;
  return n;
}

void RoutineScheduler::ResumeTimed() {
  if (now_ < nextTimedDue_) return;
  ResumeDue(WaitKind::Time);
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrameWaits_ == 0) return;
  ResumeDue(WaitKind::EndOfFrame);
}

void RoutineScheduler::Waiting(const Routine::promise_type& p) {
  if (p.kind == WaitKind::EndOfFrame) ++endOfFrameWaits_;
  if (p.kind == WaitKind::Time) nextTimedDue_ = std::min(nextTimedDue_, EarliestDue(p));
}

void RoutineScheduler::WaitEnded(const Routine::promise_type& p) {
  if (p.kind == WaitKind::EndOfFrame) --endOfFrameWaits_;
}

// Twice the slack below the exact moment leaves room for the rounding of the pass's own
// test; a wait of NaN seconds is due at once, as that test has it.
double RoutineScheduler::EarliestDue(const Routine::promise_type& p) {
  const double due = p.waitStart + (p.waitSeconds - 2 * kTimeSlack);
  return std::isnan(due) ? -std::numeric_limits<double>::infinity() : due;
}

// The due list is taken before anything resumes: a routine started or re-armed during the
// pass (possibly in a slot already passed, or one just freed) waits for the next pass.
void RoutineScheduler::ResumeDue(WaitKind kind) {
  due_.clear();
  double nextTimed = std::numeric_limits<double>::infinity();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.live || s.stopRequested || s.resuming) continue;
    const auto& p = s.handle.promise();
    if (p.kind != kind) continue;
    if (kind == WaitKind::Time && (p.waitFrame >= frame_ || now_ - p.waitStart < p.waitSeconds - kTimeSlack)) {
      nextTimed = std::min(nextTimed, EarliestDue(p));
      continue;
    }
    due_.push_back({i, s.generation});
  }
  // Slots are reused last-freed first, so their order is an accident of history.
  std::sort(due_.begin(), due_.end(),
            [this](const RoutineHandle& a, const RoutineHandle& b) { return slots_[a.slot].started < slots_[b.slot].started; });
  // Waits begun while the due ones resume lower it again.
  if (kind == WaitKind::Time) nextTimedDue_ = nextTimed;
  for (std::size_t k = 0; k < due_.size(); ++k) {
    if (IsRunning(due_[k])) Resume(due_[k].slot);
  }
}

}  // namespace eng
