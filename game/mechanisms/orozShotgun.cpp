/*
 * Cycles a hammer through three positions, held in the instance's `halfCocked` and the shared
 * `cocked`. LockState picks the next position and sets the flags; the three movement methods only
 * pass a state and a volume to show, so calling one by message changes no flag. The first frame
 * starts with the hammer down.
 */
#include "game/mechanisms/orozShotgun.hpp"

#include "engine/world.hpp"
#include "game/controls/gizmoShotgun.hpp"

namespace game {

void orozShotgun::describe(eng::ClassTable<orozShotgun>& t) {
  t.shared("cocked", &Shared::cocked)
      .field("cock", &orozShotgun::cock)
      .message("LockState", &orozShotgun::LockState)
      .message("OrozHalfBack", &orozShotgun::OrozHalfBack)
      .message("orozBack", &orozShotgun::orozBack)
      .message("orozFwdSlow", &orozShotgun::orozFwdSlow);
}

void orozShotgun::on_first_frame() {
  halfCocked = false;
  orozA.set(&object());
  orozSnd.set(&object());
  state<orozShotgun>().cocked = false;
}

// Down, half cock, full cock; from full cock the hammer is let down gently.
void orozShotgun::LockState() {
  // An open lever blocks the tap before any flag or animation changes.
  if (state<gizmoShotgun>().leverOpen) {
    world().log().normal("lever je otvoren");
    return;
  }
  auto& s = state<orozShotgun>();
  if (halfCocked) {
    // `cocked` is shared and can be set from outside while this hammer is at half cock; the tap
    // then does nothing.
    if (s.cocked) return;
    orozBack();
    s.cocked = true;
    halfCocked = false;
  } else if (s.cocked) {
    orozFwdSlow();
    s.cocked = false;
    halfCocked = false;
  } else {
    OrozHalfBack();
    halfCocked = true;
  }
}

void orozShotgun::OrozHalfBack() { show("orozHalfCock", 1); }
void orozShotgun::orozBack() { show("orozFullCock", 1); }
void orozShotgun::orozFwdSlow() { show("orozDeCock", 0.6f); }

void orozShotgun::show(std::string_view hammer_state, float volume) {
  if (auto* animator = orozA.get()) animator->play(hammer_state);
  if (auto* player = orozSnd.get()) {
    // Set on each call, since the gentle let-down leaves the source at 0.6.
    player->volume = volume;
    if (cock) player->play_one_shot(cock);
  }
}

}  // namespace game
