#include "engine/Routine.h"

#include <exception>
#include <new>

#include "engine/RoutineScheduler.h"

namespace eng {

namespace {

// Coroutine frames come from per-size free lists that only ever grow: once a scene has run
// its routines for a while, starting and ending them reuses blocks and never reaches the
// heap. Blocks are never returned, so the pool may outlive every scene (static teardown).
class FramePool {
 public:
  static constexpr std::size_t kClassCount = 6;
  static constexpr std::size_t kSizes[kClassCount] = {128, 256, 512, 1024, 2048, 4096};

  static int ClassFor(std::size_t size) {
    for (std::size_t i = 0; i < kClassCount; ++i) {
      if (size <= kSizes[i]) return static_cast<int>(i);
    }
    return -1;
  }

  void* Take(std::size_t size) {
    const int c = ClassFor(size);
    if (c < 0) return ::operator new(size);
    FreeBlock* b = free_[c];
    if (b == nullptr) {
      ++made_[c];
      return ::operator new(kSizes[c]);
    }
    free_[c] = b->next;
    return b;
  }

  // Makes sure at least count blocks of every class up to size exist (free or in use).
  void Reserve(std::size_t size, int count) {
    for (std::size_t c = 0; c < kClassCount && kSizes[c] <= size; ++c) {
      for (; made_[c] < count; ++made_[c]) Give(::operator new(kSizes[c]), kSizes[c]);
    }
  }

  void Give(void* p, std::size_t size) {
    if (p == nullptr) return;
    const int c = ClassFor(size);
    if (c < 0) {
      ::operator delete(p);
      return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_[c];
    free_[c] = b;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* free_[kClassCount] = {};
  int made_[kClassCount] = {};
};

// Trivially destructible, so it stays usable while other statics are torn down.
FramePool& Pool() {
  static FramePool pool;
  return pool;
}

}  // namespace

void Routine::promise_type::unhandled_exception() { std::terminate(); }

void Routine::ReserveFrames(int count) { Pool().Reserve(kReservedFrameBytes, count); }

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Take(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) { Pool().Give(p, size); }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this == &o) return *this;
  if (handle_) handle_.destroy();
  handle_ = o.handle_;
  o.handle_ = {};
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.kind = Routine::promise_type::WaitKind::Time;
  p.waitSeconds = seconds;
  if (p.scheduler == nullptr) return;
  p.waitStart = p.scheduler->Now();
  p.waitFrame = p.scheduler->Frame();
  p.scheduler->Waiting(p);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.kind = Routine::promise_type::WaitKind::EndOfFrame;
  if (p.scheduler == nullptr) return;
  p.waitFrame = p.scheduler->Frame();
  p.scheduler->Waiting(p);
}

}  // namespace eng
