// The round counters: their rules for taking and setting rounds, the chamber flags they clear, the count text.
#include <gtest/gtest.h>

#include "game/controls/bulletSS.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmo.hpp"
#include "game/core/main_init.hpp"
#include "game/models/reload_script.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// Checks two separate round counters, bulletsNo with the gizmo handle's flag and bulletSS with the
// flag of reload_script. The tests write rounds and flags straight into the world's state, then
// send a message, call a method or run a frame, and read the state back. OnceReloaded is set to
// true before each step that might clear it, since a flag that is already false would prove
// nothing.
struct CounterCase {
  const char* what;
  int start;
  bool unlimited;
  const char* message;
  int arg;  // used by set_bulets
  int rounds_after;
  bool chamber_cleared;
};

class GenericCounter : public testing::TestWithParam<CounterCase> {};

TEST_P(GenericCounter, FollowsItsRules) {
  const CounterCase c = GetParam();
  Sim sim;
  // With setting_set stored before the gun opens, the settings do not come up over the gun view.
  sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
  eng::World& world = sim.world();
  auto& rounds = world.state<game::bulletsNo>();
  rounds.Bullets = c.start;
  world.state<game::main_init>()._unlimitAmmo = c.unlimited;
  world.state<game::gizmo>().OnceReloaded = true;
  eng::Object* counter = world.find("gui_bullets");
  ASSERT_NE(counter, nullptr);
  // Only set_bulets takes a number; dec_bulets is sent with an empty argument, so the arg of its
  // cases is ignored.
  if (std::string(c.message) == "set_bulets")
    world.send_message(counter, c.message, c.arg, true);
  else
    world.send_message(counter, c.message, {}, true);
  EXPECT_EQ(rounds.Bullets, c.rounds_after);
  EXPECT_EQ(world.state<game::gizmo>().OnceReloaded, !c.chamber_cleared);
}

// The chamber is cleared on exactly 100, not from 100 upwards: 99 and 101 are both stored as given
// and leave the flag alone.
INSTANTIATE_TEST_SUITE_P(Operations, GenericCounter,
                         testing::Values(CounterCase{"one off", 12, false, "dec_bulets", 0, 11, false},
                                         CounterCase{"never below 0", 0, false, "dec_bulets", 0, 0, false},
                                         CounterCase{"unlimited keeps the count", 7, true, "dec_bulets", 0, 7, false},
                                         CounterCase{"full 100 unchambers", 3, false, "set_bulets", 100, 100, true},
                                         CounterCase{"99 does not", 3, false, "set_bulets", 99, 99, false},
                                         CounterCase{"101 does not", 3, false, "set_bulets", 101, 101, false}));

TEST(GenericCounter, ShowsRoundsOverCapacityAndAnEmptyMagazineUnchambers) {
  Sim sim;
  sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
  eng::World& world = sim.world();
  // The count is written past the counter's methods, so it is the next frame that has to pick it
  // up; 201 is shown as it is and not cut to 200.
  world.state<game::bulletsNo>().Bullets = 201;
  sim.run("frames 1");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "201/200");
  EXPECT_EQ(world.state<game::bulletsNo>().max_bullets, 200);

  world.state<game::bulletsNo>().Bullets = 0;
  world.state<game::gizmo>().OnceReloaded = true;
  sim.run("frames 1");
  EXPECT_FALSE(world.state<game::gizmo>().OnceReloaded) << "the handle runs forward on an empty magazine";

  auto* handle = world.find("rel_button")->get<game::gizmo>();
  // Bullets is still 0 here, so the frame would clear the flag again if the handle ran forward.
  handle->NoAnimOnMouseUp = true;
  world.state<game::gizmo>().OnceReloaded = true;
  sim.run("frames 1");
  EXPECT_TRUE(world.state<game::gizmo>().OnceReloaded) << "a handle that does not run forward keeps its round";

  world.destroy(world.find("rel_button"));
  sim.run("frames 1");
  EXPECT_TRUE(world.state<game::gizmo>().OnceReloaded) << "no reload handle: nothing to clear";
}

TEST(ModelCounter, StartsAtThirtyAndItsFullMagazineUnchambers) {
  Sim sim;
  eng::World& world = sim.world();
  // The state holds 30 before any component exists; the 0 further down appears only once a
  // bulletSS has been added and has run a frame.
  EXPECT_EQ(world.state<game::bulletSS>().Bullets, 30);
  sim.run("scene main\nframes 1");
  eng::Object* counter = world.create_object("gui_bullets");
  auto* ss = counter->add<game::bulletSS>();
  sim.run("frames 1");
  EXPECT_EQ(world.state<game::bulletSS>().Bullets, 0);
  EXPECT_EQ(sim.traced("log error \"Couldn't find an object with tag 'txt_bullets_num' . \"").size(), 1u);
  world.state<game::reload_script>().OnceReloaded = true;
  // For this counter 30 is the full magazine, and setting it clears the flag at once, without a
  // frame in between.
  ss->set_bulets(30);
  EXPECT_FALSE(world.state<game::reload_script>().OnceReloaded);
  world.state<game::reload_script>().OnceReloaded = true;
  // One below full keeps the chamber flag, and so does taking a round: 29 - 1 leaves 28 with the
  // flag still true.
  ss->set_bulets(29);
  ss->dec_bulets();
  EXPECT_EQ(world.state<game::bulletSS>().Bullets, 28);
  EXPECT_TRUE(world.state<game::reload_script>().OnceReloaded);
}

}  // namespace
