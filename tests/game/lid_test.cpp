// The ammunition lid and its refill button as a user meets them: a refill refused while the lid is shut, the lid
// opened by a tap or by the toolbar refill, and gun 17's hopper emptied on opening and filled again by a refill.
#include <gtest/gtest.h>

#include "engine/box_collider.hpp"
#include "feed_gun.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/core/mguntrigger.hpp"

namespace {

using feed_test::GunOptions;
using game_test::Sim;

GunOptions lid_gun(bool gun_17) {
  GunOptions gun{",\"ImaPoklopac\": true"};
  gun.lid = gun_17 ? ",\"gun_17\": true" : ",\"gun_17\": false";
  if (gun_17) gun.magazine += ",\"gun_17_clip_scripts\": true";
  gun.capacity = gun_17 ? 10 : 200;
  return gun;
}

bool lid_box_on(Sim& sim) { return sim.world().find("PanelDown")->get<eng::BoxCollider>()->enabled(); }

TEST(Lid, ARefillByButtonWaitsForAnOpenLid) {
  Sim sim(1920, 1080, feed_test::gun(lid_gun(false)));
  feed_test::open_gun(sim);
  EXPECT_FALSE(sim.world().state<game::PanelUp>().panelOpen);
  sim.clear_trace();
  sim.run("tap refill\nseconds 2");
  EXPECT_EQ(sim.traced("sound clip refill_refused oneshot").size(), 1u);
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "0/200");

  sim.run("tap PanelDown\nframes 1");
  EXPECT_TRUE(sim.world().state<game::PanelUp>().panelOpen);
  EXPECT_EQ(sim.traced("anim PanelDown poklopac_open").size(), 1u);
  EXPECT_EQ(sim.traced("sound PanelDown lid_open oneshot").size(), 1u);
  sim.run("tap refill\nseconds 1.4");
  EXPECT_FALSE(lid_box_on(sim)) << "the lid cannot be shut while the refill runs";
  EXPECT_EQ(sim.traced("anim clip clip_up").size(), 1u);
  sim.run("seconds 0.2");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "200/200");
  EXPECT_TRUE(lid_box_on(sim));

  sim.run("tap PanelDown\nframes 1");
  EXPECT_FALSE(sim.world().state<game::PanelUp>().panelOpen);
  EXPECT_EQ(sim.traced("sound PanelDown lid_close oneshot").size(), 1u);
  // The refill brought the magazine in, and the refill button's release was no swipe that took it out again.
  EXPECT_EQ(sim.world().state<game::clip_script>().clipGore, true);
}

TEST(Lid, TheToolbarRefillOpensTheLidAndShutsItAgain) {
  Sim sim(1920, 1080, feed_test::gun(lid_gun(false)));
  feed_test::open_gun(sim);
  sim.clear_trace();
  sim.run("tap btn_gun_meny_4\nframes 1");
  EXPECT_TRUE(sim.world().state<game::PanelUp>().panelOpen);
  EXPECT_FALSE(lid_box_on(sim));
  sim.run("seconds 1.45");
  EXPECT_FALSE(sim.world().state<game::PanelUp>().panelOpen);
  EXPECT_TRUE(lid_box_on(sim));
  EXPECT_EQ(sim.traced("anim PanelDown poklopac_close").size(), 1u);
  sim.run("seconds 0.1");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "200/200");

  // With a full magazine the lid is marked open but nothing moves or sounds.
  sim.clear_trace();
  sim.world().send_message(sim.world().find("PanelDown"), "ReloadOnButtonOpen");
  EXPECT_TRUE(sim.world().state<game::PanelUp>().panelOpen);
  EXPECT_TRUE(sim.traced("anim PanelDown").empty());
  EXPECT_TRUE(sim.traced("sound PanelDown").empty());
}

struct HopperCase {
  int rounds;  // in the hopper when the lid is opened
  int after_opening;
  bool rounds_hidden;
};

class Hopper : public testing::TestWithParam<HopperCase> {};

TEST_P(Hopper, OpeningPoursOutAPartlyUsedHopperAndARefillFillsIt) {
  const HopperCase c = GetParam();
  Sim sim(1920, 1080, feed_test::gun(lid_gun(true)));
  feed_test::open_gun(sim);
  auto& world = sim.world();
  world.state<game::mguntrigger>().PaintballGun_17_static = true;
  world.state<game::mguntrigger>().pom_gun_17_brojac = 7;
  world.state<game::bulletsNo>().Bullets = c.rounds;
  sim.run("frames 1\ntap PanelDown\nframes 1");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], std::to_string(c.after_opening) + "/10");
  EXPECT_EQ(world.state<game::mguntrigger>().pom_gun_17_brojac, c.rounds_hidden ? 0 : 7);
  EXPECT_EQ(sim.object("ball_1")["active"], !c.rounds_hidden);
  EXPECT_EQ(sim.object("ball_2")["active"], !c.rounds_hidden);
  if (!c.rounds_hidden) return;

  sim.run("tap refill\nseconds 1.4");
  EXPECT_FALSE(sim.object("ball_1")["active"]);
  sim.run("seconds 0.1");
  EXPECT_TRUE(sim.object("ball_1")["active"]);
  EXPECT_TRUE(sim.object("ball_2")["active"]);
  sim.run("seconds 0.1");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "10/10");
}

INSTANTIATE_TEST_SUITE_P(Gun17, Hopper,
                         testing::Values(HopperCase{10, 10, false}, HopperCase{4, 0, true}, HopperCase{0, 0, true}));

}  // namespace
