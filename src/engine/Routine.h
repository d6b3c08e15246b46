#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { for (;;) { co_await Wait(0.5); Toggle(); } }
//   handle = StartRoutine(Blink());
//
// A routine runs at once up to its first wait. A Wait(s) begun at game time t resumes in the
// first frame whose game time reaches t + s (after that frame's Update steps); EndOfFrame()
// resumes after the frame has been drawn. Frames come from a pool, so starting and ending
// routines during play does not touch the heap once the pool has warmed up.
#include <cstddef>
#include <cstdint>

#include "engine/Coroutine.h"

namespace eng {

class RoutineScheduler;

class Routine {
 public:
  // Frames come from a pool that grows when play first needs more at once; a game that knows
  // how many of its routines can run together reserves them at load, so play never reaches
  // the heap. Frames up to kReservedFrameBytes are covered.
  static constexpr std::size_t kReservedFrameBytes = 256;
  static void ReserveFrames(int count);
  struct promise_type {
    enum class WaitKind : uint8_t { None, Time, EndOfFrame };
    RoutineScheduler* scheduler = nullptr;
    WaitKind kind = WaitKind::None;
    double waitSeconds = 0;
    double waitStart = 0;
    uint64_t waitFrame = 0;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Waits s seconds of game time.
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the current frame has been drawn.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Identifies one started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return slot != UINT32_MAX; }
};

}  // namespace eng
