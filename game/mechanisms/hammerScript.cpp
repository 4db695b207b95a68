/*
 * Keeps the shared `cocked` flag in step with one hammer clip: LockState toggles it, playing
 * forwards to cock and backwards to let down, while HammerDown always ends uncocked.
 */
#include "game/mechanisms/hammerScript.hpp"

#include "engine/world.hpp"
#include "game/core/trigger_common.hpp"

namespace game {

void hammerScript::describe(eng::ClassTable<hammerScript>& t) {
  t.shared("cocked", &Shared::cocked)
      .field("cock", &hammerScript::cock)
      .message("LockState", &hammerScript::LockState)
      .message("HammerDown", &hammerScript::HammerDown);
}

void hammerScript::on_first_frame() {
  state<hammerScript>().cocked = false;
  hammerA.set(find("Hammer"));
  cockS.set(&object());
}

void hammerScript::LockState() {
  auto& s = state<hammerScript>();
  s.cocked = !s.cocked;
  play_clip_from(hammerA.get(), "HammerCocked", s.cocked ? 0.f : 1.f, s.cocked ? 1.f : -1.f, true);
  if (auto* player = cockS.get(); player && cock) player->play_one_shot(cock);
}

void hammerScript::HammerDown() {
  // Runs back from the cocked end ten times as fast as LockState does, and without its sound.
  play_clip_from(hammerA.get(), "HammerCocked", 1, -10, true);
  state<hammerScript>().cocked = false;
}

}  // namespace game
