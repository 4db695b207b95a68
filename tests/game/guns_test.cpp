// The twenty guns of the catalogue as a user meets them: each opens with its magazine out, loads, readies and
// fires from the toolbar alone and by its own parts, holds the magazine the catalogue says, offers the catalogue's
// fire modes, and tints its tank on the shot that empties the magazine.
#include <gtest/gtest.h>

#include <string>

#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/mguntrigger.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

constexpr int kFire = 1, kReload = 2, kLock = 3, kClip = 4;

std::string gun_name(int g) { return std::string(game::gun_name(g)); }
bool shows(int g, int button) { return game::shows_toolbar_button(g, button); }
std::string button(int i) { return "btn_gun_meny_" + std::to_string(i); }

int magazine_size(int g) {
  const std::string text(game::gun_description(g));
  const std::string key = "MAGAZINE SIZE: ";
  return std::stoi(text.substr(text.find(key) + key.size()));
}
bool both_modes(int g) { return std::string(game::gun_description(g)).ends_with("Semi & Full Auto"); }

/// Opens the gun at menu position (and gun index) `g` the user's way.
void open(Sim& sim, int g) {
  // Past the first gun ever opened, which the settings and media panels greet.
  if (sim.world().scene_name() != "main") sim.run("scene main\nstore-int setting_set 2");
  sim.run("open-gun " + std::to_string(g) + "\nseconds 1");
  sim.clear_trace();
}

int rounds(Sim& sim) { return sim.world().state<game::bulletsNo>().Bullets; }
std::size_t shots(Sim& sim) { return sim.traced("sound trigger shot_").size(); }
std::string count_text(Sim& sim) { return sim.object("txt_bullets_num")["text"]; }

/// Brings the magazine in by `gesture`; one that waits half-way for a shake is shaken home.
void bring_in(Sim& sim, const std::string& gesture) {
  sim.run(gesture + "\nseconds 0.6");
  if (sim.world().state<game::clip_script>().clipSredina) sim.run("shake\nseconds 0.4");
}

/// Brings the magazine in and works the handle with the gun's own parts; takes the safety off by the lever
/// where the gun starts safe.
void ready_by_parts(Sim& sim, int g) {
  bring_in(sim, "swipe clip up");
  sim.run("tap rel_button\nseconds 0.4");
  if (shows(g, kLock)) sim.run("swipe lock left\nseconds 0.2");
}
void ready_by_toolbar(Sim& sim, int g) {
  sim.run("tap " + button(kClip) + "\nseconds 1.6\ntap " + button(kReload) + "\nseconds 0.4");
  if (shows(g, kLock)) sim.run("tap " + button(kLock) + "\nseconds 0.2");
}

class Gun : public testing::TestWithParam<int> {};

std::string case_name(const testing::TestParamInfo<int>& info) { return gun_name(info.param); }

TEST_P(Gun, OpensWithTheMagazineOutAndEmpty) {
  const int g = GetParam();
  Sim sim;
  open(sim, g);
  const auto& magazine = sim.world().state<game::clip_script>();
  EXPECT_TRUE(magazine.clipDole);
  EXPECT_FALSE(magazine.clipGore);
  EXPECT_EQ(sim.object(gun_name(g))["name"], gun_name(g)) << "the gun keeps its catalogue name";
  EXPECT_TRUE(sim.object("clip")["sprite"]["shown"]);
  EXPECT_EQ(count_text(sim), "0/" + std::to_string(magazine_size(g)));
  // The magazine waits clear of its seat until a hand brings it in.
  const auto out = sim.object("clip")["world_position"];
  bring_in(sim, "tap clip");
  const auto seated = sim.object("clip")["world_position"];
  EXPECT_GT(std::abs(out[1].get<float>() - seated[1].get<float>()), 0.5f);
  EXPECT_TRUE(magazine.clipGore);
}

TEST_P(Gun, LoadsReadiesAndFiresFromTheToolbarAlone) {
  const int g = GetParam();
  Sim sim;
  open(sim, g);
  ready_by_toolbar(sim, g);
  EXPECT_EQ(count_text(sim), std::to_string(magazine_size(g)) + "/" + std::to_string(magazine_size(g)));
  sim.run("hold " + button(kFire) + " 0.5\nseconds 0.2");
  EXPECT_GE(shots(sim), 1u);
  EXPECT_LT(rounds(sim), magazine_size(g));
  EXPECT_EQ(count_text(sim), std::to_string(rounds(sim)) + "/" + std::to_string(magazine_size(g)));
}

TEST_P(Gun, LoadsReadiesAndFiresByItsOwnParts) {
  const int g = GetParam();
  Sim sim;
  open(sim, g);
  ready_by_parts(sim, g);
  EXPECT_TRUE(sim.world().state<game::gizmo>().repetiranje);
  EXPECT_FALSE(sim.world().state<game::swipeHoriz>().locked);
  sim.run("hold trigger 0.5\nseconds 0.2");
  EXPECT_GE(shots(sim), 1u);
  EXPECT_LT(rounds(sim), magazine_size(g));
}

// Rounds fired by one hold of `seconds` on the trigger.
std::size_t burst(Sim& sim, float seconds) {
  sim.clear_trace();
  sim.run("hold trigger " + std::to_string(seconds) + "\nseconds 0.3");
  return shots(sim);
}

TEST_P(Gun, OffersTheCataloguesFireModes) {
  const int g = GetParam();
  Sim sim;
  open(sim, g);
  if (!both_modes(g)) {
    ready_by_parts(sim, g);
    EXPECT_EQ(burst(sim, 1.0f), 1u) << "one round a pull, however long the pull";
    EXPECT_TRUE(sim.object("lock")["sprite"].is_null()) << "no lever offers another mode";
    return;
  }
  if (shows(g, kLock)) {
    // Safe, then semi, then full by the toolbar's LOCK.
    ready_by_toolbar(sim, g);
    EXPECT_EQ(burst(sim, 1.0f), 1u);
    sim.run("tap " + button(kLock) + "\nseconds 0.2");
    EXPECT_GT(burst(sim, 1.0f), 3u);
    sim.run("tap " + button(kLock) + "\nseconds 0.2");
    EXPECT_TRUE(sim.world().state<game::swipeHoriz>().locked);
    EXPECT_EQ(burst(sim, 0.5f), 0u) << "safe";
    return;
  }
  // Off safe from the start, firing fully automatic; the lever on the gun gives single rounds.
  ready_by_parts(sim, g);
  EXPECT_GT(burst(sim, 1.0f), 3u);
  sim.run("swipe lock left\nseconds 0.2\nswipe lock right\nseconds 0.2");
  EXPECT_EQ(burst(sim, 1.0f), 1u);
  sim.run("swipe lock left\nseconds 0.2");
  EXPECT_GT(burst(sim, 1.0f), 3u);
}

TEST_P(Gun, TheShotThatEmptiesTheMagazineTintsTheTank) {
  const int g = GetParam();
  Sim sim;
  open(sim, g);
  ready_by_parts(sim, g);
  auto& world = sim.world();
  // The magazine's last round: the shot counter one short of the catalogue's size.
  world.state<game::bulletsNo>().Bullets = 1;
  world.state<game::mguntrigger>().BrojacMetkova = magazine_size(g) - 1;
  EXPECT_EQ(sim.object("tank")["sprite"]["colour"], nlohmann::json({255, 255, 255, 255}));
  sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 1u);
  EXPECT_EQ(count_text(sim), "0/" + std::to_string(magazine_size(g)));
  EXPECT_EQ(sim.object("tank")["sprite"]["colour"], nlohmann::json({50, 115, 225, 255}));
  sim.clear_trace();
  sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 0u);
  // The sniper's bolt rules click twice on a dry pull.
  EXPECT_EQ(sim.traced("sound trigger dry_click").size(), gun_name(g).starts_with("Sniper") ? 2u : 1u);
}

TEST_P(Gun, AShotLeavesTheMuzzleAsARoundOfItsPaintWithAFlashAPuffAndASplat) {
  const int g = GetParam();
  Sim sim;
  sim.run("store-int IndexColor_" + std::to_string(g) + " 3");
  open(sim, g);
  ready_by_toolbar(sim, g);
  sim.clear_trace();
  // A hammer gun's shot lands a moment after the pull; the round then flies for a tenth of a second.
  sim.run("tap " + button(kFire) + "\nseconds 0.4");
  EXPECT_EQ(sim.traced("sprite MuzzleGO shown").size(), 1u);
  EXPECT_EQ(sim.traced("anim metak metak").size(), 1u);
  EXPECT_EQ(sim.object("metak")["sprite"]["name"], "guns/rounds/round_3");
  EXPECT_EQ(sim.traced("particles Smoke").size(), 1u) << "the puff of air at the muzzle";
  EXPECT_EQ(sim.traced("particles splat 1").size(), 1u) << "the round bursts on the backdrop";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Gun, testing::Range(0, game::kGunCount), case_name);

// The fire-mode flags outlive a gun; each gun sets its own before its first frame.
TEST(GunDetails, NoFireModeCarriesOverFromThePreviousGun) {
  Sim sim;
  open(sim, 4);  // starts safe; its LOCK takes it to semi, then to full
  ready_by_toolbar(sim, 4);
  sim.run("tap " + button(kLock) + "\nseconds 0.2");
  ASSERT_TRUE(sim.world().state<game::swipeHoriz>().fAutob);
  sim.run("back\nframes 2");
  open(sim, 18);  // single rounds only
  ready_by_parts(sim, 18);
  EXPECT_EQ(burst(sim, 1.0f), 1u);
  sim.run("back\nframes 2");
  open(sim, 7);  // starts safe again
  EXPECT_TRUE(sim.world().state<game::swipeHoriz>().locked);
  sim.run("back\nframes 2");
  open(sim, 0);  // off safe, fully automatic
  ready_by_parts(sim, 0);
  EXPECT_GT(burst(sim, 1.0f), 3u);
}

TEST(GunDetails, AMagazineSizeOfTenFillsAndEmptiesGun17) {
  constexpr int g = 18;
  ASSERT_EQ(gun_name(g), "Paintball_gun_17");
  Sim sim;
  open(sim, g);
  ready_by_parts(sim, g);
  for (int i = 0; i < 10; ++i) sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 10u);
  EXPECT_EQ(count_text(sim), "0/10");
  EXPECT_EQ(sim.object("tank")["sprite"]["colour"], nlohmann::json({50, 115, 225, 255}));
  EXPECT_FALSE(sim.object("loose_round_10")["active"]) << "the hopper's rounds go one a shot";
}

TEST(GunDetails, ASeeThroughMagazineShowsItsRoundsAndDropsThemOneAShot) {
  for (const char* name : {"Paintball_gun_7", "Paintball_gun_20"}) {
    int g = 0;
    while (gun_name(g) != name) ++g;
    Sim sim;
    open(sim, g);
    EXPECT_TRUE(sim.object("MetakT30")["sprite"]["shown"]) << name << ": the fresh magazine shows its rounds";
    ready_by_parts(sim, g);
    EXPECT_TRUE(sim.object("MetakT5")["sprite"]["shown"]) << name;
    sim.world().state<game::bulletsNo>().Bullets = 5;
    sim.run("tap trigger\nseconds 0.5");
    EXPECT_FALSE(sim.object("MetakT5")["sprite"]["shown"]) << name << ": the round just fired is gone";
    EXPECT_TRUE(sim.object("MetakT4")["sprite"]["shown"]) << name;
  }
}

}  // namespace
