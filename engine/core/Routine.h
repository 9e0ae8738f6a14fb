#pragma once
// Step routines on C++20 coroutines. This is the one place that includes the coroutine
// header (the web toolchain's library has it under <experimental/coroutine>).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

#include <cstddef>
#include <exception>
#include <new>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds };

namespace detail {
/// Recycles coroutine frames: a finished routine's frame goes on a free list by size
/// (64-byte classes up to 1 KiB) and the next routine of that size reuses it, so a
/// running scene starts its routines (overtakes, respawns, countdowns) without touching
/// the heap. Main thread only, like every routine.
struct RoutineFramePool {
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 16;
  struct Block {
    Block* next;
  };
  static inline Block* free_[kClasses] = {};

  static std::size_t sizeClass(std::size_t n) { return (n + kGrain - 1) / kGrain; }
  static void* take(std::size_t n) {
    const std::size_t c = sizeClass(n);
    if (c == 0 || c > kClasses) return ::operator new(n);
    if (Block* b = free_[c - 1]) {
      free_[c - 1] = b->next;
      return b;
    }
    return ::operator new(c * kGrain);
  }
  static void give(void* p, std::size_t n) noexcept {
    const std::size_t c = sizeClass(n);
    if (c == 0 || c > kClasses) return ::operator delete(p);
    Block* b = static_cast<Block*>(p);
    b->next = free_[c - 1];
    free_[c - 1] = b;
  }
};
}  // namespace detail

/// A step routine: a coroutine that waits with `co_await nextFrame()`,
/// `co_await seconds(s)` (scaled game time) or `co_await realSeconds(s)`.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double duration = 0;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t n) { return detail::RoutineFramePool::take(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::RoutineFramePool::give(p, n); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the routine runner takes it).
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

struct WaitAwaitable {
  WaitKind kind;
  double duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().duration = duration;
  }
  void await_resume() const noexcept {}
};

/// Resume at the next frame.
inline WaitAwaitable nextFrame() { return {WaitKind::NextFrame, 0}; }
/// Resume once `s` seconds of scaled game time have passed (stands still while paused).
inline WaitAwaitable seconds(double s) { return {WaitKind::Seconds, s}; }
/// Resume once `s` seconds of real time have passed (runs on while paused).
inline WaitAwaitable realSeconds(double s) { return {WaitKind::RealSeconds, s}; }

}  // namespace engine
