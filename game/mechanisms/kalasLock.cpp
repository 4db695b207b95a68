#include "game/mechanisms/kalasLock.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/world.hpp"
#include "game/controls/swipeHoriz.hpp"

namespace game {

void kalasLock::describe(eng::ClassTable<kalasLock>& t) {
  t.shared("locked", &Shared::locked)
      .shared("semi", &Shared::semi)
      .shared("auto", &Shared::auto_)
      .shared("down", &Shared::down)
      .shared("prstDole", &Shared::prstDole)
      .field("lockFree", &kalasLock::lockFree)
      .field("on", &kalasLock::on)
      .field("off", &kalasLock::off);
}

void kalasLock::on_activate() { take_lever("lock"); }

void kalasLock::on_first_frame() {
  auto& s = state<kalasLock>();
  s.locked = true;
  s.semi = false;
  if (lockFree) {
    s.locked = false;
    s.auto_ = true;
  }
  s.down = false;
  s.prstDole = false;
  // The other triggers read the generic lever's safety; it follows this lever's, so that a gun that starts on
  // full automatic is not held safe for ever by a lever it does not have.
  state<swipeHoriz>().locked = s.locked;
}

void kalasLock::on_pointer_down() {
  finger_down();
  state<kalasLock>().down = true;
}

void kalasLock::on_pointer_up() {
  const eng::Vec2 v = finger_up();
  if (!state<kalasLock>().down) return;
  const bool upright = v.x > -0.5f && v.x < 0.5f;
  if (v.y > 0 && upright) swipe_up();
  if (v.y < 0 && upright) swipe_down();
}

// Up: semi-automatic to full automatic to safe; at safe the lever is at its upper stop.
void kalasLock::swipe_up() {
  auto& s = state<kalasLock>();
  if (s.down && s.locked) return stop_click("up swipe");
  if (s.down && s.semi) return move("semi_auto", false, false, true, "semi_auto");
  if (s.down && s.auto_) return move("auto_locked", true, false, false, "auto_locked");
}

// Down: safe to full automatic to semi-automatic; at semi the lever is at its lower stop.
void kalasLock::swipe_down() {
  auto& s = state<kalasLock>();
  if (s.down && s.locked) return move("locked_auto", false, false, true, "locked_auto");
  if (s.down && s.auto_) return move("auto_semi", false, true, false, "auto_semi");
  if (s.down && s.semi) return stop_click("swipe down");
}

void kalasLock::move(std::string_view lever_state, bool locked, bool semi, bool full, std::string_view line) {
  auto& s = state<kalasLock>();
  s.down = false;
  if (eng::Object* lever = find("Kocnica"))
    if (auto* animator = lever->get<eng::Animator>()) {
      animator->speed = 0.7f;
      animator->play(lever_state);
    }
  s.locked = locked;
  s.semi = semi;
  s.auto_ = full;
  state<swipeHoriz>().locked = locked;
  play_sound(on);
  note(line);
}

void kalasLock::stop_click(std::string_view line) {
  state<kalasLock>().down = false;
  play_sound(off);
  note(line);
}

void kalasLock::note(std::string_view line) {
  world().log().normal(std::string(line));
  world().log().normal(std::string("down = ") + (state<kalasLock>().down ? "True" : "False"));
}

}  // namespace game
