// The reload handle as a user works it: tapped back and forth, worked from the toolbar's RELOAD, the empty tint
// taken off by a first tap, shown worked again when the gun comes back, and its key frames' callbacks.
#include <gtest/gtest.h>

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/sprite_renderer.hpp"
#include "feed_gun.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmo.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/mechanisms/shakeRotate.hpp"

namespace {

using feed_test::GunOptions;
using game_test::Sim;

struct Handle {
  bool worked, chambered;
};

Handle handle(Sim& sim) {
  const auto& s = sim.world().state<game::gizmo>();
  return {s.repetiranje, s.OnceReloaded};
}

TEST(Handle, ATapWorksItAndTheNextPullsItBack) {
  Sim sim(1920, 1080, feed_test::gun());
  feed_test::open_gun(sim);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_back").size(), 1u) << "a new gun shows its handle back";
  // With rounds in: an empty magazine takes the chambered round away again at the counter's next frame.
  sim.run("tap clip\nseconds 0.7");
  sim.world().state<game::mguntrigger>().zadnjiMetak = true;
  sim.world().state<game::mguntrigger>().BrojacMetkova = 57;
  sim.clear_trace();

  sim.run("tap rel_button\nseconds 0.3");
  EXPECT_TRUE(handle(sim).worked);
  EXPECT_TRUE(handle(sim).chambered);
  EXPECT_EQ(sim.world().state<game::mguntrigger>().BrojacMetkova, 0);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_fwd").size(), 1u) << "its own forward key frame does not replay it";
  EXPECT_EQ(sim.traced("sound rel_button handle_back oneshot pitch=1.1").size(), 1u);
  // The stroke's end: forward sound from the racking and from the key frame, the hold-open released.
  EXPECT_EQ(sim.traced("sound rel_button handle_forward oneshot").size(), 2u);
  EXPECT_EQ(sim.traced("log normal \"!NoAnimOnMouseUp\"").size(), 1u);
  EXPECT_FALSE(sim.world().state<game::mguntrigger>().zadnjiMetak);
  EXPECT_FLOAT_EQ(sim.world().state<game::shakeRotate>().rotateFloat, 0.055f);

  sim.clear_trace();
  sim.run("tap rel_button\nseconds 0.3");
  EXPECT_FALSE(handle(sim).worked);
  EXPECT_FALSE(handle(sim).chambered);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_back").size(), 1u);
  EXPECT_EQ(sim.traced("sound rel_button handle_back oneshot").size(), 1u);
  EXPECT_FLOAT_EQ(sim.object("rel_button")["local_position"][0].get<float>(), -1);

  // A finger that slides off the handle before lifting still works it.
  sim.run("down rel_button\nmove 0 300\nup\nframes 1");
  EXPECT_TRUE(handle(sim).worked);
}

TEST(Handle, TheToolbarWorksItButLeavesTheChamberSoADropKeepsNoRound) {
  Sim sim(1920, 1080, feed_test::gun());
  feed_test::open_gun(sim, "tap btn_gun_meny_2\nseconds 0.3");
  EXPECT_TRUE(handle(sim).worked);
  EXPECT_FALSE(handle(sim).chambered);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_fwd").size(), 1u);

  // Magazine in from the toolbar and by hand, then out: nothing was chambered, so nothing is left.
  sim.run("tap clip\nseconds 0.7\nswipe clip down\nframes 1");
  EXPECT_EQ(sim.world().state<game::bulletsNo>().Bullets, 0);
  sim.run("tap btn_gun_meny_2\nframes 1");
  EXPECT_FALSE(handle(sim).worked);
}

TEST(Handle, TheFirstTapAfterTheEmptyTintOnlyRestoresTheSprite) {
  Sim sim(1920, 1080, feed_test::gun());
  feed_test::open_gun(sim, "tap rel_button\nseconds 0.3");
  auto& trigger = sim.world().state<game::mguntrigger>();
  // As the trigger leaves it after the 200th shot.
  sim.world().find("co2")->get<eng::SpriteRenderer>()->set_color(eng::Color::rgba8(50, 115, 225, 255));
  trigger.promeniBojuSarzera = true;
  trigger.BrojacMetkova = 200;
  sim.world().state<game::gizmo>().repetiranje = false;
  sim.clear_trace();

  sim.run("tap rel_button\nseconds 0.3");
  EXPECT_EQ(sim.traced("sprite co2 colour=255,255,255,255").size(), 1u);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_idle").size(), 1u);
  EXPECT_FALSE(trigger.promeniBojuSarzera);
  EXPECT_FALSE(handle(sim).worked);
  EXPECT_FALSE(handle(sim).chambered);

  sim.run("tap rel_button\nseconds 0.3");
  EXPECT_TRUE(handle(sim).worked);
  EXPECT_EQ(trigger.BrojacMetkova, 0);
}

TEST(Handle, AGunShownAgainKeepsItsWorkedHandle) {
  Sim sim(1920, 1080, feed_test::gun());
  feed_test::open_gun(sim, "tap rel_button\nseconds 0.3");
  sim.clear_trace();
  eng::Object* holder = sim.world().find("MasterParent");
  holder->set_active(false);
  holder->set_active(true);
  sim.run("frames 2");
  EXPECT_TRUE(handle(sim).worked);
  EXPECT_EQ(sim.traced("anim rel_button rel_part_fwd").size(), 1u);

  // Shown again while tinted: the handle shows worked but the gun wants it worked again.
  sim.world().state<game::mguntrigger>().promeniBojuSarzera = true;
  holder->set_active(false);
  holder->set_active(true);
  sim.run("frames 2");
  EXPECT_FALSE(handle(sim).worked);
  EXPECT_FALSE(sim.world().state<game::gizmo>().obojenSarzer_mirror);
}

struct BackStrokeCase {
  const char* what;
  bool pistol, hammer, cocked, last_round, chambered;
  bool cocked_after;
  const char* handle_state;  // what the back key frame shows
};

class HandleBackStroke : public testing::TestWithParam<BackStrokeCase> {};

TEST_P(HandleBackStroke, CocksAPistolsHammerOnceAndShowsTheChamber) {
  const BackStrokeCase c = GetParam();
  GunOptions gun;
  gun.handle = c.pistol ? ",\"pistol\": true" : "";
  gun.trigger = c.hammer ? ",\"Oroz\": true" : "";
  Sim sim(1920, 1080, feed_test::gun(gun));
  feed_test::open_gun(sim);
  auto& world = sim.world();
  world.state<game::orozS>().cocked = c.cocked;
  world.state<game::mguntrigger>().zadnjiMetak = c.last_round;
  world.state<game::gizmo>().OnceReloaded = c.chambered;
  world.state<game::bulletsNo>().Bullets = 57;  // an empty magazine would unchamber the round at once
  sim.clear_trace();
  // The slide's per-shot back stroke, as the trigger plays it.
  world.find("rel_button")->get<eng::Animation>()->play("rel_part_back2");
  sim.run("frames 10");
  EXPECT_EQ(sim.traced("log normal \"ReloadBackReflect!\"").size(), 1u);
  EXPECT_EQ(world.state<game::orozS>().cocked, c.cocked_after);
  const bool cocks_now = c.cocked_after && !c.cocked;
  EXPECT_EQ(sim.traced("anim trigger triggerDoPola").size(), cocks_now && !c.last_round ? 1u : 0u)
      << "the trigger resets to half-way only when this stroke cocked the hammer";
  EXPECT_FLOAT_EQ(world.state<game::shakeRotate>().rotate, 0.88f);
  EXPECT_EQ(world.find("rel_button")->get<eng::Animator>()->current_state(), c.handle_state);
}

INSTANTIATE_TEST_SUITE_P(
    KeyFrames, HandleBackStroke,
    testing::Values(BackStrokeCase{"pistol cocks", true, true, false, false, true, true, "rel_part_back"},
                    BackStrokeCase{"last round", true, true, false, true, false, true, "rel_part_fwd"},
                    BackStrokeCase{"no hammer", true, false, false, false, true, false, "rel_part_back"},
                    BackStrokeCase{"already cocked", true, true, true, false, true, true, "rel_part_back"},
                    BackStrokeCase{"not a pistol", false, true, false, false, true, false, "rel_part_back"}));

}  // namespace
