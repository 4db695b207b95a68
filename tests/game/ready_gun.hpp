// Loads, readies and takes the safety off a gun from whatever state it is in, the way a user would: the magazine
// in, the handle worked, the selector or the LOCK button. Used by the tests that then fire it.
#pragma once

#include "game/controls/PanelUp.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "sim_fixture.hpp"

namespace game_test {

/// `lock_button`: the gun's toolbar has LOCK, which moves the safety; otherwise the selector is swiped.
inline void ready_gun(Sim& sim, bool lock_button) {
  auto& w = sim.world();
  sim.run("seconds 2");
  if (w.state<game::clip_script>().clipGore) sim.run("swipe clip down\nseconds 0.8");
  sim.run(w.state<game::clip_script>().clipSredina ? "swipe clip up\nseconds 0.8" : "tap clip\nseconds 0.8");
  // A magazine that waits half-way for a shake.
  if (w.state<game::clip_script>().clipSredina) sim.run("shake\nseconds 0.8");
  // A hopper is not swiped out: an empty one is refilled from the toolbar, through its lid.
  if (w.state<game::bulletsNo>().Bullets == 0) sim.run("tap btn_gun_meny_4\nseconds 1.8");
  // The sniper does not fire with its lid open.
  if (w.state<game::clip_script>().SniperStatic && w.state<game::PanelUp>().panelOpen) sim.run("tap PanelUp\nseconds 0.3");
  for (int i = 0; i < 3 && !w.state<game::gizmo>().repetiranje; ++i) sim.run("tap rel_button\nseconds 0.4");
  if (w.state<game::swipeHoriz>().locked)
    sim.run(lock_button ? "tap btn_gun_meny_3\nseconds 0.2" : "swipe lock left\nseconds 0.2");
}

}  // namespace game_test
