// The toolbar beside the gun: each button handed its gun part by the gun, what each sends on a press and a
// release, the FIRE button held, gun 17's launcher, and the sound pitch following slow motion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound_source.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/mechanisms/hammerScript.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection_gun.hpp"
#include "game/toolbar/_toolScript_gun.hpp"
#include "gun_controls_fixture.hpp"

namespace {

using game::swipeHoriz;
using game_test::Sim;

// The panel and each child are used without a null check, so a gun must be open first. Switching
// the buttons on by hand lets a test press one whatever state opening the gun left it in.
void show_every_button(Sim& sim) {
  eng::Object* panel = sim.world().find("panel_gun_menu");
  for (int i = 1; i <= 9; ++i) panel->find_child("btn_gun_meny_" + std::to_string(i))->set_active(true);
}

struct ButtonCase {
  int button;
  // An empty list is an expectation too: that step must send nothing at all.
  std::vector<std::string> on_press, on_release;  // messages the probe is sent (none has a receiver there)
};

// Buttons 1 and 9 are absent here because they act on a press and a release in ways of their own,
// which later tests cover.
TEST(Toolbar, EachButtonSendsItsMessages) {
  const std::vector<ButtonCase> cases = {
      {2, {"RepetiranjeOnButton"}, {}},
      {3, {"LockState"}, {}},
      {4, {"SarzerFunkcijaNova"}, {}},
      {5, {"LockState"}, {}},
      {6, {"DodajMoon"}, {"PrstGore"}},
      {7, {"StaviKapislu"}, {}},
      {8, {"DodajBarut"}, {}},
  };
  // Seven different part fields point at the same object, so a trace line differs from another
  // only in its message name.
  Sim sim(1920, 1080,
          gun_controls::gun_content({.toolbar = R"("scrRELOAD": "probe", "scrLOCK": "probe", "scrCLIP": "probe",
               "scrAttGrenade": "probe", "scrSilencer": "probe", "scrGunStock": "probe", "scrFrontHandle": "probe")"}));
  gun_controls::open_gun(sim);
  show_every_button(sim);
  for (const auto& c : cases) {
    const std::string button = "btn_gun_meny_" + std::to_string(c.button);
    SCOPED_TRACE(button);
    // Press and release are traced separately, and whole lists are compared, so an extra message
    // or a changed order fails as well as a missing one.
    sim.clear_trace();
    sim.run("down " + button);
    std::vector<std::string> sent;
    for (const auto& m : c.on_press) sent.push_back("msg probe " + m);
    EXPECT_EQ(sim.traced("msg "), sent);
    sim.clear_trace();
    sim.run("up");
    sent.clear();
    for (const auto& m : c.on_release) sent.push_back("msg probe " + m);
    EXPECT_EQ(sim.traced("msg "), sent);
  }
}

TEST(Toolbar, AButtonWithoutAPartIgnoresEverything) {
  Sim sim(1920, 1080, gun_controls::gun_content({.toolbar = ""}));
  gun_controls::open_gun(sim);
  show_every_button(sim);
  for (int i = 1; i <= 9; ++i) sim.run("tap btn_gun_meny_" + std::to_string(i));
  EXPECT_TRUE(sim.traced("msg ").empty());
  // The gun opens with the safety on. Had the lock button reached the lever without a part of its
  // own, the lever would have left this state.
  EXPECT_TRUE(sim.world().state<swipeHoriz>().locked);
}

TEST(Toolbar, LockCyclesTheLeverAndItsReleaseIsNoSwipe) {
  Sim sim(1920, 1080, gun_controls::gun_content({.selector = R"("threeStates": true)"}));
  gun_controls::open_gun(sim);
  auto& s = sim.world().state<swipeHoriz>();
  // Starting from locked, the three taps should give semi, then full, then locked again. If the
  // release also counted as a swipe, a tap could move the lever twice and the sequence would
  // break.
  const std::vector<std::pair<bool, bool>> cycle = {{false, false}, {false, true}, {true, false}};  // locked, full
  for (const auto& [locked, full] : cycle) {
    sim.run("tap btn_gun_meny_3\nseconds 0.2");
    EXPECT_EQ(s.locked, locked);
    EXPECT_EQ(s.fAutob, full);
  }
  // The press came from the toolbar only: a swipe on the lever itself works as ever afterwards.
  sim.run("swipe lock left\nseconds 0.2");
  // The third tap left the lever locked, so this one swipe to the left has to bring it to semi.
  EXPECT_FALSE(s.locked);
  EXPECT_TRUE(s.auto_);
}

TEST(Toolbar, TheNinthButtonPressesAndReleasesItsPart) {
  // The rod field is pointed at the lever, whose prstDole flag then shows directly whether the
  // press and the release arrived.
  Sim sim(1920, 1080, gun_controls::gun_content({.toolbar = R"("scrRammingRod": "lock")"}));
  gun_controls::open_gun(sim);
  show_every_button(sim);
  auto& s = sim.world().state<swipeHoriz>();
  sim.run("down btn_gun_meny_9");
  EXPECT_TRUE(s.prstDole);
  sim.run("up");
  EXPECT_FALSE(s.prstDole);
}

TEST(Toolbar, HoldingFireFiresUntilTheFingerLeavesTheButton) {
  Sim sim(1920, 1080,
          gun_controls::gun_content({.selector = R"("lockFree": true)",
                                     .trigger = R"("OrozFree": true, "Pistol": true, "fullAuto": true,
                                                   "fireRate": 0.1, "GunShot": "shot_1", "LockedReleased": "trigger_release")"}));
  gun_controls::open_gun(sim);
  // Chambered, loaded and cocked: without these three the pull would click instead of firing. The
  // 100 rounds are far more than the test can use up.
  sim.world().state<game::gizmo>().repetiranje = true;
  sim.world().state<game::bulletsNo>().Bullets = 100;
  sim.world().state<game::orozS>().cocked = true;
  sim.run("down btn_gun_meny_1\nseconds 0.5");
  // At a 0.1 s fire rate half a second has room for about five shots. The bound of three proves
  // repeated fire without depending on exact frame timing.
  const auto held = sim.traced("sound trigger shot_1").size();
  EXPECT_GE(held, 3u);
  // Slid off the button, the finger no longer fires; lifted, the trigger is released.
  sim.run("move 0 -600\nseconds 0.5");
  // Another half second of firing would add several shots, so allowing one more still tells
  // stopping from going on, with room for a shot on the frame of the move.
  EXPECT_LE(sim.traced("sound trigger shot_1").size(), held + 1);
  sim.run("up");
  EXPECT_EQ(sim.traced("sound trigger trigger_release").size(), 1u);
}

TEST(Toolbar, TheSimplerFamilyForwardsPressAndReleaseAsThePartsOwn) {
  Sim sim(1920, 1080, gun_controls::gun_content({.toolbar = ""}));
  gun_controls::open_gun(sim);
  show_every_button(sim);
  eng::World& w = sim.world();
  eng::Object* panel = w.find("panel_gun_menu");
  for (int i : {1, 3}) {
    eng::Object* button = panel->find_child("btn_gun_meny_" + std::to_string(i));
    // Clearing the part of the first reflection component leaves the newly added one as the sole
    // route from this button to the gun.
    button->get<game::_toolScript_ButtonsReflection>()->button = {};
    w.add_component<game::_toolScript_ButtonsReflection_gun>(*button);
  }
  auto* hook = w.add_component<game::_toolScript_gun>(*w.find("MasterParent")->child(0));
  // The lock is the one part given to the hook. FIRE is left without a part on purpose, for the
  // last check of this test.
  hook->scrLOCK = eng::Ref<>(w.find("lock"));
  sim.run("frames 1");
  // Called directly, before any button is touched, so that the two log lines can be counted on
  // their own.
  hook->FIRE(1);
  hook->LOCK(1);
  EXPECT_EQ(sim.traced("log normal \"FIREEE\"").size(), 1u);
  EXPECT_EQ(sim.traced("log normal \"LOCK\"").size(), 1u);

  // The lever gets the finger's own down and up: a press without a move is no swipe and changes nothing.
  auto& s = w.state<swipeHoriz>();
  sim.run("down btn_gun_meny_3");
  EXPECT_TRUE(s.prstDole);
  sim.run("up");
  EXPECT_FALSE(s.prstDole);
  // A LockState message would have taken the lever off the safety, as in the cycle test. Still
  // being locked shows that this family sends the finger's events instead.
  EXPECT_TRUE(s.locked);
  // FIRE has no part on this gun: it only logs.
  sim.clear_trace();
  sim.run("tap btn_gun_meny_1");
  EXPECT_TRUE(sim.traced("msg ").empty());
  EXPECT_TRUE(sim.traced("sound trigger").empty());
}

TEST(Toolbar, GunSeventeensLauncherButtonCocksAndLowersTheLauncherHammerAsAFingerDoes) {
  Sim sim;
  sim.run("scene main\nstore-int setting_set 2\nopen-gun Paintball_gun_17\nseconds 1");
  // An assertion, since the tap below would prove nothing on a button that is not showing.
  ASSERT_EQ(sim.object("btn_gun_meny_5")["active_in_hierarchy"], true);
  const auto& hammer = sim.world().state<game::hammerScript>();
  // Reads the angle afresh at each call, as the hammer turns between the checks.
  auto turn = [&] { return sim.object("Hammer")["rotation_z"].get<double>(); };
  sim.clear_trace();
  sim.run("tap btn_gun_meny_5\nseconds 0.5");
  EXPECT_TRUE(hammer.cocked);
  EXPECT_NEAR(turn(), 42, 0.01) << "the launcher's hammer stays back";
  EXPECT_EQ(sim.traced("sound Hammer hammer_cock").size(), 1u);
  sim.run("tap Hammer\nseconds 0.5");
  EXPECT_FALSE(hammer.cocked);
  // The remainder folds a full turn away: 359.995 becomes -0.005, so a hammer resting a hair below
  // zero still passes.
  EXPECT_NEAR(std::remainder(turn(), 360.0), 0, 0.01);
  // A third change of state, now by finger, shows that the button left the hammer's own toggle in
  // step.
  sim.run("tap Hammer\nseconds 0.5");
  EXPECT_TRUE(hammer.cocked);
}

struct PitchCase {
  float time_scale;
  // Kept as text because it is matched inside a trace line; the test turns it into a number to
  // compare it with the players.
  std::string pitch;
};

class ToolbarSlowMotion : public testing::TestWithParam<PitchCase> {};

TEST_P(ToolbarSlowMotion, EverySoundFollowsTheTimeScale) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  sim.world().set_time_scale(GetParam().time_scale);
  sim.run("tap btn_gun_meny_3\nseconds 0.3");
  EXPECT_EQ(sim.traced("sound lock button_short oneshot pitch=" + GetParam().pitch).size(), 1u);
  // Covers the players that made no sound as well, so the pitch must be set on all of them and not
  // just on the one that played.
  for (eng::SoundSource* player : sim.world().components<eng::SoundSource>())
    EXPECT_FLOAT_EQ(player->pitch(), std::stof(GetParam().pitch));
}

// At 0.8 the pitch equals the time scale, but at 0.3 it is 0.5, so it does not drop in step with
// very slow time.
INSTANTIATE_TEST_SUITE_P(Scales, ToolbarSlowMotion, testing::Values(PitchCase{0.3f, "0.5"}, PitchCase{0.8f, "0.8"}));

}  // namespace
