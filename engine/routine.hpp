// Timed routines: C++20 coroutines that wait for seconds of game time, the next frame, the end of the frame or a
// condition. Owned by the component that starts them; the world's scheduler resumes them in the frame order.
#pragma once

#include "engine/coroutine.hpp"
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace eng {

class Component;
struct RoutineTask;

/// What a suspended routine waits for.
enum class WaitKind { none, seconds, next_frame, end_of_frame, until };

/// The return type of every timed routine: `Routine Shake() { co_await seconds(0.1f); ... }`.
/// Awaiting another Routine runs it nested: the caller goes on when it has finished.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  [[nodiscard]] Handle handle() const { return handle_; }
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

  // Nested run: the child takes over the caller's task until it returns.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// One running routine: its owner, its name, and what its innermost coroutine waits for.
struct RoutineTask {
  Component* owner = nullptr;
  std::string name;
  Routine root;
  Routine::Handle leaf;
  WaitKind wait = WaitKind::none;
  double wake_time = 0;               ///< game time, for WaitKind::seconds
  unsigned long long ready_frame = 0; ///< the first frame whose step may resume it
  std::function<bool()> condition;    ///< for WaitKind::until
  bool running = false;
  bool stopped = false;  ///< stopped by name or by deactivation; removed at its next wait
  bool done = false;
};

/// Awaitable that parks the current routine until the scheduler says so.
struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits `s` seconds of game time (scaled by the time scale); always at least until the next frame.
[[nodiscard]] inline WaitAwaiter seconds(float s) { return {WaitKind::seconds, s, {}}; }
/// Waits until the next frame's routine step.
[[nodiscard]] inline WaitAwaiter next_frame() { return {WaitKind::next_frame, 0, {}}; }
/// Waits until the end of this frame (after drawing); from inside an end-of-frame step, the next frame's end.
[[nodiscard]] inline WaitAwaiter end_of_frame() { return {WaitKind::end_of_frame, 0, {}}; }
/// Waits until the condition holds, checked at each later frame's routine step.
[[nodiscard]] inline WaitAwaiter until(std::function<bool()> condition) {
  return {WaitKind::until, 0, std::move(condition)};
}

}  // namespace eng
