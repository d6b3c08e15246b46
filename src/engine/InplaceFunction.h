/*
 * Hides the type of a callable behind two function pointers: invoke_ runs the object in storage_,
 * and manage_ destroys, moves or copies it. Both are set and cleared together, and a null invoke_
 * marks the empty state. Assignment destroys the held callable before taking over the other one.
 */
#pragma once
// A callable stored inside the object itself: callbacks of value animations, click listeners
// and return lists are kept and run during play without touching the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <typename Sig, std::size_t Capacity = 48>
class InplaceFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  // The condition keeps a non-const InplaceFunction from matching here, which would wrap it in
  // itself instead of copying it.
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
  InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    using Fn = std::decay_t<F>;
    // With 8-byte pointers, a lambda capturing six of them takes 48 bytes and just fits the
    // default; a seventh stops the build.
    static_assert(sizeof(Fn) <= Capacity, "callable too large for InplaceFunction");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (storage_) Fn(std::forward<F>(f));
    invoke_ = [](void* s, Args... a) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(a)...); };
    manage_ = [](void* dst, void* src, bool move) {
      if (dst == nullptr) {
        static_cast<Fn*>(src)->~Fn();
      } else if (move) {
        new (dst) Fn(std::move(*static_cast<Fn*>(src)));
      } else {
        // Compiled for every callable, so one that captures a move-only value is rejected even if
        // it is never copied.
        new (dst) Fn(*static_cast<const Fn*>(src));
      }
    };
  }

  InplaceFunction(const InplaceFunction& o) { CopyFrom(o); }
  InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
  InplaceFunction& operator=(const InplaceFunction& o) {
    if (this != &o) {
      Reset();
      CopyFrom(o);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  // Must not be called while empty, as invoke_ is null then.
  R operator()(Args... a) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(a)...); }

  void Reset() {
    if (manage_) manage_(nullptr, storage_, false);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void CopyFrom(const InplaceFunction& o) {
    if (!o.invoke_) return;
    o.manage_(storage_, const_cast<unsigned char*>(o.storage_), false);
    // Set only after the copy is built: if that throws, this object stays empty.
    invoke_ = o.invoke_;
    manage_ = o.manage_;
  }
  void MoveFrom(InplaceFunction& o) {
    if (!o.invoke_) return;
    o.manage_(storage_, o.storage_, true);
    invoke_ = o.invoke_;
    manage_ = o.manage_;
    // Destroys the moved-from callable, so the source ends up empty.
    o.Reset();
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity] = {};
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void*, void*, bool) = nullptr;
};

using Callback = InplaceFunction<void()>;

}  // namespace eng
