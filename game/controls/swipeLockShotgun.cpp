/*
 * Moves a two-position lever from swipes or toolbar taps. Both routes end in toward_fire or
 * toward_safe, which start the animation and sound, flip the class-wide flags at once and leave
 * `done` to follow through a routine. The move functions accept or refuse by `done` alone, while a
 * tap also compares it with `locked`. A press starts the swipe in the base class, and the release
 * turns its direction into a move.
 */
#include "game/controls/swipeLockShotgun.hpp"

#include "game/core/trigger_common.hpp"
#include "game/mechanisms/mirror.hpp"

namespace game {

namespace {

constexpr float kLatch = 0.1f;

}  // namespace

void swipeLockShotgun::describe(eng::ClassTable<swipeLockShotgun>& t) {
  t.shared("locked", &Shared::locked)
      .shared("auto", &Shared::auto_)
      .shared("prstDole", &Shared::prstDole)
      .field("on", &swipeLockShotgun::on)
      .field("off", &swipeLockShotgun::off)
      .field("lockFree", &swipeLockShotgun::lockFree)
      .field("zoomLock", &swipeLockShotgun::zoomLock)
      .field("vertical", &swipeLockShotgun::vertical)
      .field("invert", &swipeLockShotgun::invert)
      .field("movePosOnZoom", &swipeLockShotgun::movePosOnZoom)
      .field("movePosOnZoom43", &swipeLockShotgun::movePosOnZoom43)
      .message("LockState", &swipeLockShotgun::LockState)
      .routine("DoneTrue", &swipeLockShotgun::DoneTrue)
      .routine("DoneFalse", &swipeLockShotgun::DoneFalse)
      .routine("PromeniPos", &swipeLockShotgun::PromeniPos);
}

void swipeLockShotgun::on_activate() {
  take_lever("lock");
  if (!vertical) invert = !state<mirror>().mirorBool;
}

void swipeLockShotgun::on_first_frame() {
  auto& s = state<swipeLockShotgun>();
  // The flags are class-wide and may still hold what the last gun left, so each gun sets them from
  // its own `lockFree`.
  s.locked = !lockFree;
  s.auto_ = lockFree;
  s.prstDole = false;
  // The latch follows the lever; a gun that starts off safe can be put on safe at once.
  done = lockFree;
  OnClick = false;
}

void swipeLockShotgun::on_pointer_down() {
  if (OnClick) LockState();
  finger_down();
}

void swipeLockShotgun::on_pointer_up() {
  const eng::Vec2 v = finger_up();
  if (!OnClick) {
    // Read again at each release, because the mirror setting may have changed since activation.
    if (!vertical) invert = !state<mirror>().mirorBool;
    // The vector has length 1, so right and left accept up to 30 degrees off the horizontal. A tap
    // without movement gives (0, 0), which fits none of the four directions and moves nothing.
    const bool right = v.x > 0 && v.y > -0.5f && v.y < 0.5f, up = v.y > 0 && v.x > -0.94f && v.x < 0.94f;
    const bool left = v.x < 0 && v.y > -0.5f && v.y < 0.5f, down = v.y < 0 && v.x > -0.94f && v.x < 0.94f;
    for (bool fire_way : {right, up}) {
      if (!fire_way) continue;
      invert ? toward_safe() : toward_fire();
    }
    for (bool safe_way : {left, down}) {
      if (!safe_way) continue;
      invert ? toward_fire() : toward_safe();
    }
  }
  OnClick = false;
}

// A tap moves only where the latch agrees with the lever; otherwise it does nothing and plays nothing.
void swipeLockShotgun::LockState() {
  OnClick = true;
  const auto& s = state<swipeLockShotgun>();
  if (s.locked && !done) {
    toward_fire();
    // toward_fire cannot refuse here, since `done` was just tested. Only a tap asks for the
    // close-up; a swipe does not.
    if (zoomLock) start_routine("PromeniPos");
  } else if (!s.locked && done) {
    toward_safe();
  }
}

void swipeLockShotgun::toward_fire() {
  if (done) return play_sound(off);
  play_clip_from(anim.get(), "locked_auto", 0, 1, true);
  play_sound(on);
  auto& s = state<swipeLockShotgun>();
  s.locked = false;
  s.auto_ = true;
  start_routine("DoneTrue");
}

void swipeLockShotgun::toward_safe() {
  if (!done) return play_sound(off);
  // One clip serves both ways: toward_fire passes 0 and 1 where this passes 1 and -1.
  play_clip_from(anim.get(), "locked_auto", 1, -1, true);
  play_sound(on);
  auto& s = state<swipeLockShotgun>();
  s.locked = true;
  s.auto_ = false;
  start_routine("DoneFalse");
}

eng::Routine swipeLockShotgun::DoneTrue() {
  co_await eng::seconds(kLatch);
  done = true;
}

eng::Routine swipeLockShotgun::DoneFalse() {
  co_await eng::seconds(kLatch);
  done = false;
}

eng::Routine swipeLockShotgun::PromeniPos() {
  co_await eng::seconds(0.15f);
  close_in(movePosOnZoom, movePosOnZoom43);
}

}  // namespace game
