/*
 * Steps a hammer through down, half cock and full cock by two shared flags, of which LockState and
 * HammerFall leave at most one set. Each LockState call goes one step on and stops at full cock;
 * HammerFall takes it back to down.
 */
#include "game/mechanisms/orozFlint.hpp"

#include "engine/world.hpp"

namespace game {

void orozFlint::describe(eng::ClassTable<orozFlint>& t) {
  t.shared("halfCocked", &Shared::halfCocked)
      .shared("cocked", &Shared::cocked)
      .field("cock", &orozFlint::cock)
      .field("cockOFF", &orozFlint::cockOFF)
      .message("LockState", &orozFlint::LockState)
      .message("HammerFall", &orozFlint::HammerFall);
}

void orozFlint::on_first_frame() {
  orozA.set(&object());
  orozSnd.set(&object());
  auto& s = state<orozFlint>();
  // Only full cock is cleared here; `halfCocked` is left as it was for the test below.
  s.cocked = false;
  // A hammer left at half cock shows there again.
  if (auto* animator = orozA.get(); animator && s.halfCocked) animator->play("orozHalfCock");
}

void orozFlint::LockState() {
  auto& s = state<orozFlint>();
  if (s.halfCocked) {
    if (auto* animator = orozA.get()) animator->play("orozFullCock");
    play(cock);
    s.cocked = true;
    s.halfCocked = false;
  } else if (s.cocked) {
    play(cockOFF);
  } else {
    if (auto* animator = orozA.get()) animator->play("orozHalfCock");
    play(cock);
    s.halfCocked = true;
  }
}

void orozFlint::HammerFall() {
  auto& s = state<orozFlint>();
  // A hammer that is down or at half cock stays where it is.
  if (!s.cocked) return;
  if (auto* animator = orozA.get()) animator->play("orozFwd");
  s.cocked = false;
  s.halfCocked = false;
  world().log().normal("orozFlint pao");
}

void orozFlint::play(const eng::SoundRef& clip) {
  // A missing sound source or an unset clip means silence, and the flags change all the same.
  if (auto* player = orozSnd.get(); player && clip) player->play_one_shot(clip);
}

}  // namespace game
