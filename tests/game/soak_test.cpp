// Every gun under a seeded storm of taps, swipes, holds, shakes and toolbar presses: the round count never goes
// below zero, and afterwards the gun can still be loaded, readied and fired the ordinary way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/mechanisms/orozS.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

constexpr int kActions = 80;

/// What a restless user can do to gun `g`: its own parts, the shown toolbar buttons, the phone itself.
std::vector<std::string> actions_for(Sim& sim, int g) {
  std::vector<std::string> a = {"tap clip",         "swipe clip up",    "swipe clip down", "tap rel_button",
                                "swipe rel_button left", "tap trigger", "hold trigger 0.4", "shake",
                                "frames 3",         "seconds 0.5"};
  if (sim.object("lock").contains("sprite"))
    for (const char* dir : {"left", "right", "up", "down"}) a.push_back(std::string("swipe lock ") + dir);
  for (const char* lid : {"PanelDown", "PanelUp"})
    if (!sim.object(lid).is_null()) a.push_back(std::string("tap ") + lid);
  for (int i = 1; i <= 9; ++i)
    if (game::shows_toolbar_button(g, i)) a.push_back("tap btn_gun_meny_" + std::to_string(i));
  a.push_back("hold btn_gun_meny_1 0.3");
  return a;
}

/// Loads, readies and takes the safety off from whatever state the storm left, the way a user would.
void make_ready(Sim& sim, int g) {
  auto& w = sim.world();
  sim.run("seconds 2");
  if (w.state<game::clip_script>().clipGore) sim.run("swipe clip down\nseconds 0.8");
  sim.run(w.state<game::clip_script>().clipSredina ? "swipe clip up\nseconds 0.8" : "tap clip\nseconds 0.8");
  // A magazine that waits half-way for a shake.
  if (w.state<game::clip_script>().clipSredina) sim.run("shake\nseconds 0.8");
  for (int i = 0; i < 3 && !w.state<game::gizmo>().repetiranje; ++i) sim.run("tap rel_button\nseconds 0.4");
  if (w.state<game::swipeHoriz>().locked)
    sim.run(game::shows_toolbar_button(g, 3) ? "tap btn_gun_meny_3\nseconds 0.2" : "swipe lock left\nseconds 0.2");
}

/// The gates a shot passes, for a failure's message.
std::string flags(Sim& sim) {
  auto& w = sim.world();
  const auto& sel = w.state<game::swipeHoriz>();
  const auto& trig = w.state<game::mguntrigger>();
  return "locked " + std::to_string(sel.locked) + " auto " + std::to_string(sel.auto_) + " full " +
         std::to_string(sel.fAutob) + " cocked " + std::to_string(w.state<game::orozS>().cocked) + " last " +
         std::to_string(trig.zadnjiMetak) + " tinted " + std::to_string(trig.promeniBojuSarzera) + " fingers " +
         std::to_string(w.state<game::gizmo>().prstDole) + std::to_string(w.state<game::clip_script>().prstDole) +
         std::to_string(sel.prstDole);
}

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, NoStormOfInputLeavesAGunBelowZeroOrUnableToFire) {
  const int g = GetParam();
  Sim sim;
  sim.run("scene main\nstore-int setting_set 2\nopen-gun " + std::to_string(g) + "\nseconds 1");
  const std::vector<std::string> actions = actions_for(sim, g);
  std::mt19937 random(static_cast<unsigned>(9000 + g));
  std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);
  std::string done;
  for (int i = 0; i < kActions; ++i) {
    const std::string& action = actions[pick(random)];
    done += action + "; ";
    sim.run(action + "\nframes 2");
    ASSERT_GE(sim.world().state<game::bulletsNo>().Bullets, 0) << "after " << done;
  }
  make_ready(sim, g);
  ASSERT_TRUE(sim.world().state<game::clip_script>().clipGore) << done;
  ASSERT_TRUE(sim.world().state<game::gizmo>().repetiranje) << done;
  const int before = sim.world().state<game::bulletsNo>().Bullets;
  sim.clear_trace();
  sim.run("hold trigger 0.5\nseconds 0.3");
  EXPECT_GE(sim.traced("sound trigger shot_").size(), 1u) << done << "\n" << flags(sim) << [&] { std::string t; for (auto& l : sim.traced("")) t += l + "\n"; return t; }();
  EXPECT_LT(sim.world().state<game::bulletsNo>().Bullets, before) << done;
  EXPECT_GE(sim.world().state<game::bulletsNo>().Bullets, 0);
}

std::string case_name(const testing::TestParamInfo<int>& info) { return std::string(game::gun_name(info.param)); }

INSTANTIATE_TEST_SUITE_P(Catalogue, Soak, testing::Range(0, game::kGunCount), case_name);

}  // namespace
