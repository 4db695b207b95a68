/*
 * Moves a task's leaf into a nested routine and back out when that ends, and records on the task
 * what the leaf waits for.
 */
#include "routine.hpp"

#include "engine/component.hpp"
#include "engine/world.hpp"

namespace eng {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    p.task->leaf = p.parent;
    return p.parent;
  }
  // Without a parent this is the outermost routine, so the whole task ends.
  p.task->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  // Set before the child runs, because its own waits find the task through its promise.
  handle_.promise().task = task;
  handle_.promise().parent = parent;
  task->leaf = handle_;
  return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  const World& world = task->owner->world();
  const auto frame = world.time().frame;
  task->wait = kind;
  task->ready_frame = frame + 1;
  switch (kind) {
    case WaitKind::seconds: task->wake_time = world.time().game + seconds; break;
    case WaitKind::until: task->condition = std::move(condition); break;
    // Awaited in frame 7, this gives 7, or 8 from inside the end-of-frame step.
    case WaitKind::end_of_frame: task->ready_frame = world.in_end_of_frame() ? frame + 1 : frame; break;
    case WaitKind::next_frame:
    case WaitKind::none: break;
  }
}

}  // namespace eng
