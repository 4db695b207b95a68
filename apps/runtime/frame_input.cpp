/*
 * Gathers input events into state that take() hands out once per frame and then resets. Each press
 * gets a fresh id from next_id_, while the platform's id only finds the finger again. The mouse
 * goes through the same path as a finger.
 */
#include "apps/runtime/frame_input.hpp"

#include <algorithm>

namespace app {

// A lifted finger stays listed until take() has reported it, so it is skipped here: a new press
// with the same platform id gets its own entry.
FrameInput::Finger* FrameInput::live(long long platform_id) {
  for (Finger& f : fingers_)
    if (f.platform_id == platform_id && f.touch.down() && !f.lift_next) return &f;
  return nullptr;
}

void FrameInput::finger(long long platform_id, eng::TouchPhase phase, eng::Vec2 at) {
  Finger* f = live(platform_id);
  if (phase == eng::TouchPhase::began) {
    if (f) finger(platform_id, eng::TouchPhase::cancelled, f->touch.position);  // a lift the platform never sent
    fingers_.push_back({platform_id, {next_id_++, at, {}, eng::TouchPhase::began}, {}});
    return;
  }
  if (!f) return;
  eng::Touch& t = f->touch;
  // Several moves in one frame add up: 10 to 12 to 15 gives a delta of 5.
  t.delta = t.delta + (at - t.position);
  t.position = at;
  const bool lifted = phase == eng::TouchPhase::ended || phase == eng::TouchPhase::cancelled;
  if (t.phase == eng::TouchPhase::began) {
    if (lifted) f->lift_next = phase;
  } else {
    t.phase = lifted ? phase : eng::TouchPhase::moved;
  }
}

void FrameInput::mouse_button(bool down, eng::Vec2 at) {
  // A repeated press would otherwise cancel the mouse's finger and start another.
  if (down == mouse_down_) return;
  mouse_down_ = down;
  finger(kMouse, down ? eng::TouchPhase::began : eng::TouchPhase::ended, at);
}

void FrameInput::mouse_moved(eng::Vec2 at) {
  if (mouse_down_) finger(kMouse, eng::TouchPhase::moved, at);
}

eng::PlatformInput FrameInput::take(eng::Vec3 resting) {
  eng::PlatformInput in;
  // motion_ is not cleared below, so the last sensor reading holds for later frames.
  in.acceleration = motion_.value_or(resting);
  if (shake_) in.acceleration = in.acceleration + eng::Vec3{3, 3, 3};
  for (const Finger& f : fingers_) in.touches.push_back(f.touch);
  in.wheel = wheel_;
  in.back = back_;
  in.typed = std::move(typed_);
  in.erased = erased_;
  in.submitted = submitted_;
  // Next frame: lifted fingers are gone, the others rest until they move.
  std::erase_if(fingers_, [](const Finger& f) { return !f.touch.down(); });
  for (Finger& f : fingers_) {
    f.touch.delta = {};
    f.touch.phase = f.lift_next.value_or(eng::TouchPhase::stationary);
    f.lift_next.reset();
  }
  wheel_ = 0;
  back_ = shake_ = submitted_ = false;
  typed_.clear();
  erased_ = 0;
  return in;
}

}  // namespace app
