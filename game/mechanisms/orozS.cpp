/*
 * Moves a hammer between cocked and lowered, with a click, a haptics message to the magazine and,
 * if `triger_hammer` is set, a message to the trigger. LockState is the full toggle and flips the
 * shared flag; the orozBack and orozFwd methods, which can also be called by message, only show
 * the movement. The animator and sound source are bound on activation, the other objects on the
 * first frame.
 */
#include "game/mechanisms/orozS.hpp"

#include "engine/world.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"

namespace game {

namespace {
constexpr int kHapticsLowered = 26;
constexpr int kHapticsCocked = 20;
}  // namespace

// Taken on activation: the trigger and the handle may send "orozBack" before the hammer's first frame.
void orozS::on_activate() {
  orozA.set(&object());
  orozSnd.set(&object());
}

void orozS::on_first_frame() {
  state<mguntrigger>().zadnjiMetak = false;
  eng::Object* trigger = find(part::trigger);
  // Bound under the same flag that guards its use in LockState.
  if (triger_hammer) okidacGO = trigger;
  Sarzer = find(part::magazine);
  auto* trigger_component = trigger ? trigger->get<mguntrigger>() : nullptr;
  // The pistol with the M1911 flag starts with its hammer cocked.
  state<orozS>().cocked = trigger_component && trigger_component->M1911;
}

void orozS::on_pointer_down() { LockState(); }

void orozS::LockState() {
  // While this flag is set a tap only clicks: the hammer, `cocked` and the trigger stay as they
  // are.
  if (state<mguntrigger>().zadnjiMetak) {
    play_cock();
    world().log().normal("mguntrigger.zadnjiMetak = true");
    return;
  }
  // A reference into the shared state, so the flip at the end is seen by the other classes.
  bool& cocked = state<orozS>().cocked;
  const char* trigger_message = nullptr;
  if (cocked) {
    orozFwdSlow();
    if (eng::Object* magazine = Sarzer.object()) world().send_message(magazine, "HapticsOn", kHapticsLowered);
    trigger_message = "triggerOdPola";
  } else {
    orozBack();
    if (eng::Object* magazine = Sarzer.object()) world().send_message(magazine, "HapticsOn", kHapticsCocked);
    trigger_message = "triggerDoPola";
  }
  if (triger_hammer) world().send_message(okidacGO.object(), trigger_message);
  cocked = !cocked;
}

// Leaves `cocked` alone; LockState flips it after the call.
void orozS::orozBack() {
  if (auto* animator = orozA.get()) animator->play("orozBack");
  play_cock();
}

// Silent, unlike the other two movements.
void orozS::orozBackSlow() {
  if (auto* animator = orozA.get()) animator->play("orozBackSlow");
}

void orozS::orozFwdSlow() {
  if (auto* animator = orozA.get()) animator->play("orozFwdSlow");
  play_cock();
}

void orozS::play_cock() {
  if (auto* player = orozSnd.get(); player && cock) player->play_one_shot(cock);
}

}  // namespace game
