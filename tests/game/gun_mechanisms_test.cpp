// The mechanisms the twenty guns carry, as a user meets them on the real guns: the sniper's lid and bolt, gun 17's
// lid, hopper and refill button, magazines shaken home, the last-round hold-open and the magazine's bolt release,
// the magazine-release button, the top round of a dropped magazine, the woods echo, the smoking barrel's hiss.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound_source.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/mguntrigger.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// Guns are looked up by name, so reordering the catalogue leaves the tests built on these
// constants alone. A name that is not in the catalogue gives -1.
int index_of(const std::string& name) {
  for (int g = 0; g < game::kGunCount; ++g)
    if (game::gun_name(g) == name) return g;
  return -1;
}

const int kSniper = index_of("Sniper_Paintball_gun_2");
const int kGun17 = index_of("Paintball_gun_17");
const int kCarbine = index_of("Paintball_gun_14");  // shaken home, held open, released by the magazine, top round
const int kBullpup = index_of("Paintball_gun_1");   // shaken home, held open, starts safe

// The steps in `before` run in the main scene ahead of the gun, for settings that must be in place
// when it is built. The scene is entered only if it is not already current. The trace is cleared
// last, so counts in a test start after the opening sounds and animations.
void open(Sim& sim, int g, const std::string& before = {}) {
  if (sim.world().scene_name() != "main") sim.run("scene main\nstore-int setting_set 2\nframes 2");
  if (!before.empty()) sim.run(before);
  sim.run("open-gun " + std::to_string(g) + "\nseconds 1");
  sim.clear_trace();
}

// Matches on the start of the sound's name, so one helper serves guns with different shot sounds.
// It counts since the last clear_trace, not since the gun was opened.
std::size_t shots(Sim& sim) { return sim.traced("sound trigger shot_").size(); }
std::string count_text(Sim& sim) { return sim.object("txt_bullets_num")["text"]; }
// Only a missing key reads as inactive. On a null result, which the shake hint's test gets once
// the hint is gone, value() throws, so a misspelt object name fails the test instead of passing as
// hidden.
bool active(Sim& sim, const std::string& name) { return sim.object(name).value("active_in_hierarchy", false); }
float handle_x(Sim& sim) { return sim.object("rel_button")["local_position"][0].get<float>(); }

// [SECTION] the sniper

TEST(Sniper, FiresOnlyWithItsLidShutAndWorksItsBolt) {
  Sim sim;
  open(sim, kSniper);
  sim.run("tap clip\nseconds 0.6\ntap rel_button\nseconds 0.6");
  EXPECT_EQ(sim.traced("anim rel_button ruckaGore").size(), 1u) << "the bolt handle turns down after the stroke";
  EXPECT_EQ(sim.traced("sound rel_button bolt_catch").size(), 1u);

  sim.run("tap PanelUp\nseconds 0.3");
  // Drops what loading and opening the lid left in the trace, so the single dry click below can
  // only come from this pull.
  sim.clear_trace();
  sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 0u) << "the lid is open";
  EXPECT_EQ(sim.traced("sound trigger dry_click").size(), 1u) << "the sniper's own click for its open lid";

  // The bolt is not worked again here: the shot below shows that the refused pull left the
  // chambered round in place.
  sim.run("tap PanelUp\nseconds 0.3");
  sim.clear_trace();
  sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 1u);
  // The bolt pulled back: a pull is dry, and the sniper's bolt rules click twice; worked again, it fires.
  sim.run("tap rel_button\nseconds 0.4");
  // Nothing is cleared from here to the end, so the final count of one shot covers both pulls:
  // none from the dry one, one after the bolt is worked.
  sim.clear_trace();
  sim.run("tap trigger\nseconds 0.5");
  EXPECT_EQ(sim.traced("sound trigger dry_click").size(), 2u);
  sim.run("tap rel_button\nseconds 0.6\ntap trigger\nseconds 0.5");
  EXPECT_EQ(shots(sim), 1u);
}

TEST(Sniper, TheToolbarRefillOpensItsLidLoadsAndShutsIt) {
  Sim sim;
  open(sim, kSniper);
  sim.run("tap btn_gun_meny_4\nseconds 0.3");
  EXPECT_EQ(sim.traced("anim PanelUp poklopac_open").size(), 1u);
  // Together with the 0.3 s above this makes 1.7 s, the time the other toolbar refills here also
  // allow. A slower refill needs all of them lengthened.
  sim.run("seconds 1.4");
  EXPECT_EQ(sim.traced("anim PanelUp poklopac_close").size(), 1u);
  EXPECT_EQ(count_text(sim), "200/200");
  EXPECT_TRUE(sim.world().state<game::clip_script>().clipGore);
}

// [SECTION] gun 17

TEST(Gun17, TheToolbarRefillOpensTheLidAndTheHopperShowsItsRounds) {
  Sim sim;
  open(sim, kGun17);
  sim.run("tap btn_gun_meny_4\nseconds 1.7\ntap btn_gun_meny_2\nseconds 0.4");
  EXPECT_EQ(sim.traced("anim PanelDown poklopac_open").size(), 1u);
  EXPECT_EQ(count_text(sim), "10/10");
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(active(sim, "loose_round_" + std::to_string(i))) << i;
  for (int i = 0; i < 3; ++i) sim.run("tap trigger\nseconds 0.4");
  EXPECT_EQ(count_text(sim), "7/10");
  EXPECT_FALSE(active(sim, "loose_round_1"));

  sim.clear_trace();
  // Looks 0.2 s into the refill, while the hopper is poured out and not yet full again; the 1.5 s
  // that follow let it finish.
  sim.run("tap btn_gun_meny_4\nseconds 0.2");
  EXPECT_FALSE(active(sim, "loose_round_5")) << "opening the lid pours out what was left";
  sim.run("seconds 1.5");
  EXPECT_EQ(count_text(sim), "10/10");
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(active(sim, "loose_round_" + std::to_string(i))) << i;
  EXPECT_EQ(sim.traced("sound clip hopper_fill oneshot").size(), 1u);
}

TEST(Gun17, TheRefillButtonWaitsForTheOpenLidAndEveryThreeHoppersAsksForAnAdvert) {
  Sim sim;
  open(sim, kGun17);
  sim.run("tap clip\nseconds 0.8\ntap rel_button\nseconds 0.4");
  ASSERT_EQ(count_text(sim), "10/10");
  for (int hopper = 0; hopper < 3; ++hopper) {
    SCOPED_TRACE(hopper);
    for (int i = 0; i < 10; ++i) sim.run("tap trigger\nseconds 0.3");
    EXPECT_EQ(count_text(sim), "0/10");
    // Cleared after the ten shots, so the advert checked below has to be requested during the
    // refill steps, not by the last shot. Each pass counts afresh: after 10, 20 and 30 shots the
    // expected requests are 0, 0 and 1.
    sim.clear_trace();
    sim.run("tap refill_button\nseconds 0.3");
    EXPECT_EQ(sim.traced("sound clip refill_refused oneshot").size(), 1u) << "the lid is shut";
    sim.run("tap PanelDown\nseconds 0.3\ntap refill_button\nseconds 1.7\ntap PanelDown\nseconds 0.3");
    EXPECT_EQ(count_text(sim), "10/10");
    EXPECT_TRUE(active(sim, "loose_round_10"));
    // Three hoppers' worth of shots since the last advert.
    EXPECT_EQ(sim.traced("host reklama_Home_NoAdmob").size(), hopper == 2 ? 1u : 0u);
    // The emptied hopper tinted the tank: the handle restores it and is worked again.
    sim.run("tap rel_button\nseconds 0.3\ntap rel_button\nseconds 0.3");
  }
}

// [SECTION] magazines

class ShakeGun : public testing::TestWithParam<std::string> {};

// The waits follow the hint's timing: the magazine is half-way at 0.6 s, the hint exists by 1.2 s
// and has played once by 2.2 s. The shake then seats the magazine, and the hint is gone 0.7 s
// after it.
TEST_P(ShakeGun, AFreshMagazineWaitsHalfWayAndTheHintAsksForAShake) {
  Sim sim;
  open(sim, index_of(GetParam()));
  sim.run("tap clip\nseconds 0.6");
  EXPECT_TRUE(sim.world().state<game::clip_script>().clipSredina);
  sim.run("seconds 0.6");
  ASSERT_FALSE(sim.object("ShakePhone(Clone)").is_null());
  sim.run("seconds 1");
  EXPECT_EQ(sim.traced("anim ShakePhone(Clone) ShakePhAnim").size(), 1u) << "the hint plays its shake";
  sim.run("shake\nseconds 0.4");
  EXPECT_TRUE(sim.world().state<game::clip_script>().clipGore);
  // Only the loaded count is compared; the number after the slash is left open for each gun.
  EXPECT_EQ(count_text(sim).substr(0, 4), "200/");
  sim.run("seconds 0.3");
  EXPECT_TRUE(sim.object("ShakePhone(Clone)").is_null());
}

// The gun's name becomes the test's suffix, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Guns, ShakeGun,
                         testing::Values("Paintball_gun_1", "Paintball_gun_5", "Paintball_gun_9", "Paintball_gun_12",
                                         "Paintball_gun_14", "Paintball_gun_18"),
                         [](const auto& info) { return info.param; });

TEST(Magazine, TheLastRoundHoldsTheHandleBackAndTheSmokingBarrelHisses) {
  for (const int g : {kCarbine, kBullpup}) {
    SCOPED_TRACE(game::gun_name(g));
    Sim sim;
    open(sim, g);
    sim.run("tap btn_gun_meny_4\nseconds 1.7\ntap rel_button\nseconds 0.4");
    // A gun that starts on safe takes two steps of its selector, since the single long press below
    // must fire the whole magazine.
    if (sim.world().state<game::swipeHoriz>().locked) sim.run("tap btn_gun_meny_3\nseconds 0.2\ntap btn_gun_meny_3\nseconds 0.2");
    // The held-open position is read from each gun's own handle limit, because the two guns need
    // not share it.
    const float back = sim.world().find("rel_button")->get<game::gizmo>()->XlockMax + 0.1f;
    // Emptying 200 rounds in 22 s takes a little over 9 rounds a second; a slower gun added to the
    // loop would need a longer hold.
    sim.run("hold trigger 22\nseconds 0.3");
    EXPECT_EQ(count_text(sim), "0/200");
    EXPECT_TRUE(sim.world().state<game::mguntrigger>().zadnjiMetak);
    EXPECT_NEAR(handle_x(sim), back, 1e-4) << "held open";
    EXPECT_EQ(sim.traced("particles smoke").size(), 1u);
    EXPECT_EQ(sim.traced("sound smoke smoke_hiss").size(), 1u);

    sim.run("swipe clip down\nseconds 0.4");
    if (g == kCarbine) {
      EXPECT_NEAR(handle_x(sim), 0, 1e-4) << "dropping the magazine lets the handle forward";
      EXPECT_FALSE(sim.world().state<game::mguntrigger>().zadnjiMetak);
    } else {
      EXPECT_NEAR(handle_x(sim), back, 1e-4) << "this one stays back until the handle is worked";
      sim.run("tap rel_button\nseconds 0.4\ntap rel_button\nseconds 0.4");
      EXPECT_NEAR(handle_x(sim), 0, 1e-4);
      EXPECT_FALSE(sim.world().state<game::mguntrigger>().zadnjiMetak);
    }
  }
}

TEST(Magazine, TakingItOutPressesTheReleaseButtonAndShowsTheTopRound) {
  Sim sim;
  open(sim, kCarbine);
  EXPECT_FALSE(active(sim, "top_round_1"));
  sim.run("tap clip\nseconds 0.5\nshake\nseconds 0.5");
  sim.clear_trace();
  sim.run("swipe clip down\nseconds 0.4");
  // The button's one clip is played forward from its start for the press, then backward from its
  // end for the return.
  EXPECT_EQ(sim.traced("anim clip_button clipButAn t=0 speed=1").size(), 1u);
  EXPECT_EQ(sim.traced("anim clip_button clipButAn t=1 speed=-1").size(), 1u);
  EXPECT_TRUE(active(sim, "top_round_1"));
  EXPECT_EQ(sim.traced("log normal \"ACTIVATED          !!!\"").size(), 1u);
}

// [SECTION] sound

TEST(Sound, WoodsGunsSoundThroughTheForestOnAnOutdoorBackdrop) {
  const std::string outdoors = "seconds 1.2\ntap btn_settings\ntap toggle_14\ntap btn_settings_close\nseconds 0.4";
  // Both guns get the same backdrop, so the differing groups show that the gun decides too. The
  // first entry spells out std::pair because the list's type is deduced from it; the second can
  // then use bare braces.
  for (const auto& [gun, group] : {std::pair{"Paintball_gun_16", "Forest"}, {"Paintball_gun_19", "DefaultEff"}}) {
    SCOPED_TRACE(gun);
    Sim sim;
    open(sim, index_of(gun), outdoors);
    EXPECT_EQ(sim.world().find("trigger")->get<eng::SoundSource>()->group, group);
  }
}

TEST(Sound, AHopperFillsWithTheRattleOfLooseRounds) {
  Sim sim;
  // Taken by position, not by name: whichever gun stands first in the catalogue must have a
  // hopper.
  open(sim, 0);
  sim.run("tap btn_gun_meny_4\nseconds 1.7");
  EXPECT_EQ(sim.traced("sound clip hopper_fill oneshot").size(), 1u) << "a hopper is filled with loose rounds";
}

}  // namespace
