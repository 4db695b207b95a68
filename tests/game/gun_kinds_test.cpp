// The gun kinds of the more-weapons shelf as a finger works them, opened from the shelf the user's way: the belt-fed
// trigger (its clicks, its belt, its last round, semi by the three-position lever), the pump and the cord-started
// action (shakes, the drag to the rear stop and the release), the lever and its hammer, the burst selector's
// overlapping swipe bands and the folding stock, the flintlock's half and full cock, the set trigger, and the
// content checks of the mechanisms' fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/runtime/runtime.hpp"
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine/content_error.hpp"
#include "engine/sprite_renderer.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/gizmoShotgun.hpp"
#include "game/controls/swipeLockShotgun.hpp"
#include "game/mechanisms/kalasLock.hpp"
#include "game/mechanisms/kundak.hpp"
#include "game/mechanisms/lock_script_kriss_2.hpp"
#include "game/mechanisms/orozFlint.hpp"
#include "game/mechanisms/orozShotgun.hpp"
#include "game/mechanisms/setTrigger.hpp"
#include "game/mechanisms/shotguntrigger.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

class GunKind : public testing::Test {
 protected:
  Sim sim;

  void open(const std::string& gun) {
    sim.run("scene main\nstore-int setting_set 2\nopen-gun " + gun + "\nseconds 1");
    sim.clear_trace();
  }
  /// The magazine, box or hopper brought in from under the gun.
  void load() { sim.run("swipe clip up\nseconds 1"); }
  int count() { return sim.world().state<game::bulletsNo>().Bullets; }
  std::size_t heard(const std::string& sound) { return sim.traced("sound trigger " + sound + " ").size(); }
  bool shown(const std::string& name) {
    eng::Object* o = sim.world().find_any(name);
    auto* sprite = o ? o->get<eng::SpriteRenderer>() : nullptr;
    return sprite && sprite->visible();
  }
  /// The screen point at the centre of a part's finger area.
  eng::Vec2 centre(const std::string& name) {
    eng::Object* o = sim.world().find(name);
    EXPECT_NE(o, nullptr) << name;
    return sim.world().main_camera()->world_to_screen(o->get<eng::BoxCollider>()->world_center());
  }
  /// A swipe of `pixels` from the centre of a part at `degrees` (0 right, 90 up).
  void swipe_at(const std::string& name, double degrees, float pixels = 200) {
    const eng::Vec2 a = centre(name);
    const double r = degrees * 3.14159265358979 / 180;
    const eng::Vec2 b{a.x + pixels * static_cast<float>(std::cos(r)), a.y + pixels * static_cast<float>(std::sin(r))};
    std::ostringstream line;
    line << "touch-swipe " << a.x << " " << a.y << " " << b.x << " " << b.y << "\nseconds 0.2";
    sim.run(line.str());
  }
  /// A finger put on a part and moved along x in steps of `step` pixels, as a hand drags; it stays down.
  void drag(const std::string& name, float pixels, float step = 12) {
    std::ostringstream s;
    s << "down " << name << "\n";
    const int steps = static_cast<int>(std::abs(pixels) / step);
    for (int i = 0; i < steps; ++i) s << "move " << (pixels < 0 ? -step : step) << " 0\n";
    sim.run(s.str());
  }
};

// [SECTION] the belt-fed trigger

TEST_F(GunKind, BeltGunClicksForEachReasonAtOnceAndFiresNothing) {
  open("Belt_paintball_gun");  // no box, no round chambered, an empty count and the lever on safe
  sim.run("down trigger\nframes 2");
  EXPECT_EQ(heard("dry_click"), 4u);
  sim.run("seconds 1\nup");
  EXPECT_EQ(heard("dry_click"), 4u);  // held on, it clicks no more
  EXPECT_EQ(heard("shot_belt"), 0u);
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("dry_click"), 8u);  // a new press clicks again
}

TEST_F(GunKind, GatlingFiresFullAutomaticAtItsRateAndItsBeltFollowsTheCount) {
  open("Gatling_paintball_gun");
  load();
  sim.run("tap rel_button\nseconds 0.5");
  sim.clear_trace();
  sim.run("down trigger\nframes 1");
  EXPECT_EQ(heard("shot_gatling"), 1u);  // the first round goes in the first frame of the press
  sim.run("seconds 1\nup");
  // 0.07 s between rounds, one at most per frame of 1/60 s: a round every fifth frame.
  EXPECT_EQ(heard("shot_gatling"), 13u);
  EXPECT_EQ(count(), 37);
  EXPECT_TRUE(shown("MetakR37"));
  for (int n = 38; n <= 50; ++n) EXPECT_FALSE(shown("MetakR" + std::to_string(n))) << n;
}

TEST_F(GunKind, GatlingLastRoundDropsTheBoxAndTheBeltShowsAgainLater) {
  open("Gatling_paintball_gun");
  load();
  sim.run("tap rel_button\nseconds 0.5\ndown trigger");
  for (int i = 0; i < 300 && count() > 0; ++i) sim.run("frames 1");
  ASSERT_EQ(count(), 0);
  sim.run("up");
  EXPECT_EQ(heard("shot_gatling"), 50u);
  EXPECT_FALSE(shown("MetakR1"));
  EXPECT_FALSE(sim.world().state<game::gizmo>().OnceReloaded);
  EXPECT_EQ(sim.traced("anim clip clip_down").size(), 1u);  // the box drops out
  sim.run("seconds 0.8");
  for (int n = 1; n <= 50; ++n) EXPECT_TRUE(shown("MetakR" + std::to_string(n))) << n;  // a new box's belt
  sim.run("seconds 0.4");
  EXPECT_EQ(heard("smoke_hiss"), 1u);
  sim.clear_trace();
  sim.run("hold trigger 0.3");
  EXPECT_EQ(heard("shot_gatling"), 0u);
}

TEST_F(GunKind, ThreePositionLeverMovesByUpAndDownSwipesAndGivesOneRoundAPressAtSemi) {
  open("Belt_paintball_gun");
  const auto& lever = sim.world().state<game::kalasLock>();
  ASSERT_TRUE(lever.locked);
  swipe_at("lock", 45);  // diagonal: nothing, not even a click
  EXPECT_TRUE(lever.locked);
  EXPECT_TRUE(sim.traced("sound lock").empty());
  swipe_at("lock", -90);
  EXPECT_TRUE(lever.auto_);
  swipe_at("lock", -90);
  EXPECT_TRUE(lever.semi);
  swipe_at("lock", -90);  // the lower stop
  EXPECT_TRUE(lever.semi);
  EXPECT_EQ(sim.traced("sound lock dry_click").size(), 1u);

  load();
  sim.run("tap rel_button\nseconds 0.5");
  sim.clear_trace();
  sim.run("hold trigger 1");
  EXPECT_EQ(heard("shot_belt"), 1u);
  sim.run("seconds 0.2\nhold trigger 0.5");
  EXPECT_EQ(heard("shot_belt"), 2u);

  swipe_at("lock", 90);
  EXPECT_TRUE(lever.auto_);
  swipe_at("lock", 90);
  EXPECT_TRUE(lever.locked);
  sim.clear_trace();
  swipe_at("lock", 90);  // the upper stop
  EXPECT_EQ(sim.traced("sound lock dry_click").size(), 1u);
  sim.run("hold trigger 0.5");
  EXPECT_EQ(heard("shot_belt"), 0u);
}

// [SECTION] the pump and the cord-started action

TEST_F(GunKind, TwoShakesWorkThePumpBackThenForward) {
  open("Pump_paintball_gun");
  load();
  swipe_at("lock", 180);  // off safe
  ASSERT_FALSE(sim.world().state<game::swipeLockShotgun>().locked);
  const auto& action = sim.world().state<game::gizmoShotgun>();
  sim.run("shake\nseconds 0.1");
  EXPECT_TRUE(action.reloaded);  // open: the trigger refuses
  sim.run("shake\nseconds 0.05");  // within 0.3 s of the first: nothing
  EXPECT_TRUE(action.reloaded);
  sim.run("hold trigger 0.05");
  EXPECT_EQ(heard("shot_pump"), 0u);
  sim.run("seconds 0.3\nshake\nseconds 0.1");
  EXPECT_FALSE(action.reloaded);
  EXPECT_TRUE(action.OnceReloaded);
  sim.clear_trace();
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("shot_pump"), 1u);
  EXPECT_EQ(heard("dry_click"), 0u);  // the shot empties the chamber without a click
  EXPECT_EQ(count(), 39);
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("shot_pump"), 1u);  // worked again before the next
}

TEST_F(GunKind, ThePumpDraggedToItsRearStopStaysThereAndForwardChambers) {
  open("Pump_paintball_gun");
  load();
  swipe_at("lock", 180);
  const auto& action = sim.world().state<game::gizmoShotgun>();
  drag("rel_button", -260);
  EXPECT_TRUE(action.MaxLeftPos);
  EXPECT_EQ(sim.traced("sound rel_button pump_back").size(), 1u);
  sim.run("up\nframes 2");
  EXPECT_TRUE(sim.traced("anim rel_button rel_part_fwd2").empty());  // a pump does not spring forward
  drag("rel_button", 300);
  sim.run("up\nframes 2");
  EXPECT_EQ(sim.traced("sound rel_button pump_forward").size(), 1u);
  EXPECT_TRUE(action.OnceReloaded);
  EXPECT_FALSE(action.reloaded);
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("shot_pump"), 1u);
}

TEST_F(GunKind, ThePumpsTubeEmptiesWithItsHopperAndTheSafetysTapClosesInAfterAZoom) {
  open("Pump_paintball_gun");
  load();
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(shown("MetakT" + std::to_string(i))) << i;
  sim.run("swipe clip down\nseconds 0.3");
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown("MetakT" + std::to_string(i))) << i;
  load();
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(shown("MetakT" + std::to_string(i))) << i;

  // After a press of the zoom button the safety's tap off safe also moves in to the close-up.
  sim.run("tap menu_Zoom\nseconds 0.2");
  ASSERT_TRUE(sim.world().state<game::swipeLockShotgun>().locked);
  sim.run("tap btn_gun_meny_3\nseconds 0.3");
  EXPECT_FALSE(sim.world().state<game::swipeLockShotgun>().locked);
  EXPECT_EQ(sim.camera()["orthographic_size"], 2);
}

TEST_F(GunKind, TheCordLetGoAtItsStopSpringsForwardAndEjectsAChamberedLiveRound) {
  open("Chainsaw_paintball_gun");
  load();
  const auto& action = sim.world().state<game::gizmoShotgun>();
  drag("rel_button", -260);
  sim.run("up\nframes 2");
  EXPECT_EQ(sim.traced("anim rel_button rel_part_fwd2").size(), 1u);
  EXPECT_TRUE(action.OnceReloaded);
  EXPECT_FALSE(action.MaxLeftPos);
  EXPECT_EQ(count(), 100);
  sim.run("seconds 0.3");  // back at rest
  // Worked again with a round chambered, the live round comes out and is counted off.
  drag("rel_button", -260);
  sim.run("up\nseconds 0.2");
  EXPECT_EQ(count(), 99);
  EXPECT_EQ(sim.traced("particles Meci").size(), 1u);
  sim.clear_trace();
  sim.run("hold trigger 0.6");  // held, it fires each time a round is chambered: once
  EXPECT_EQ(heard("shot_chainsaw"), 1u);
  EXPECT_EQ(sim.traced("anim MasterParent Chainsaw_recoil").size(), 1u);
}

TEST_F(GunKind, AStrokeWithAnEmptyCountChambersNothingAndHintsComeAtMostTwice) {
  open("Chainsaw_paintball_gun");
  for (int i = 0; i < 4; ++i) {
    drag("rel_button", -260);
    sim.run("up\nseconds 0.6");
  }
  EXPECT_FALSE(sim.world().state<game::gizmoShotgun>().OnceReloaded);
  EXPECT_LE(sim.traced("anim phone shake_pump_hint").size(), 2u);
  EXPECT_EQ(sim.world().state<game::gizmoShotgun>().brojac, 1);  // one hint is still up, so no second one yet
}

// [SECTION] the lever and its hammer

TEST_F(GunKind, LeverSwipesOpenAndShutAndTheHammerWaitsForTheShutLever) {
  open("Lever_paintball_gun");
  load();
  const auto& action = sim.world().state<game::gizmoShotgun>();
  const auto& hammer = sim.world().state<game::orozShotgun>();
  swipe_at("rel_button", 80);  // too steep: nothing
  EXPECT_FALSE(action.leverOpen);
  swipe_at("rel_button", 0);
  EXPECT_TRUE(action.leverOpen);
  sim.run("tap oroz");
  EXPECT_FALSE(sim.traced("log normal \"lever je otvoren\"").empty());
  swipe_at("rel_button", 180);
  EXPECT_FALSE(action.leverOpen);
  EXPECT_EQ(sim.traced("anim Repertir repetirDesno").size(), 1u);
  EXPECT_TRUE(action.OnceReloaded);

  swipe_at("lock", 180);  // off safe
  sim.clear_trace();
  sim.run("hold trigger 0.2");  // the hammer is down: one click more, no shot
  EXPECT_EQ(heard("shot_lever"), 0u);
  EXPECT_EQ(heard("dry_click"), 1u);
  sim.run("tap oroz\ntap oroz");  // half cock, full cock
  EXPECT_TRUE(hammer.cocked);
  sim.clear_trace();
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("shot_lever"), 1u);
  EXPECT_EQ(sim.traced("anim oroz orozDeCockF").size(), 1u);  // and the hammer falls
  EXPECT_FALSE(hammer.cocked);
}

// [SECTION] the burst selector and the folding stock

struct BurstSwipe {
  const char* from;  // "one", "two" or "auto", reached by the toolbar's steps
  double degrees;
  const char* to;
};

class BurstSelector : public GunKind, public testing::WithParamInterface<BurstSwipe> {};

std::string position_of(const game::lock_script_kriss_2::Shared& s) {
  return s.one ? "one" : s.two ? "two" : s.auto_ ? "auto" : "none";
}

TEST_P(BurstSelector, ASwipeFollowsEveryDirectionTestItPasses) {
  open("Burst_paintball_gun");
  const auto& selector = sim.world().state<game::lock_script_kriss_2>();
  const std::string from = GetParam().from;
  const int steps = from == "one" ? 0 : from == "two" ? 1 : 2;
  for (int i = 0; i < steps; ++i) sim.run("tap btn_gun_meny_8");
  ASSERT_EQ(position_of(selector), from);
  swipe_at("lock_2", GetParam().degrees);
  EXPECT_EQ(position_of(selector), GetParam().to);
}

// Down and right go towards the longer burst, up and left back; just below the horizontal a swipe passes both the
// sideways test and the downward one, in that order.
INSTANTIATE_TEST_SUITE_P(Swipes, BurstSelector,
                         testing::Values(BurstSwipe{"one", -90, "two"}, BurstSwipe{"two", -90, "auto"},
                                         BurstSwipe{"auto", -90, "auto"}, BurstSwipe{"one", 0, "one"},
                                         BurstSwipe{"two", 0, "auto"}, BurstSwipe{"auto", 90, "two"},
                                         BurstSwipe{"two", 180, "one"}, BurstSwipe{"one", 90, "one"},
                                         BurstSwipe{"one", -29.5, "two"}, BurstSwipe{"two", -29.5, "auto"},
                                         BurstSwipe{"two", -150.5, "two"}, BurstSwipe{"auto", -150.5, "auto"}),
                         [](const testing::TestParamInfo<BurstSwipe>& info) {
                           // From "one" at -29.5 degrees: "one_at_minus29_5deg".
                           std::string degrees = std::to_string(std::abs(info.param.degrees));
                           degrees = degrees.substr(0, degrees.find_last_not_of('0') + 1);
                           if (degrees.back() == '.') degrees.pop_back();
                           std::replace(degrees.begin(), degrees.end(), '.', '_');
                           return std::string(info.param.from) + "_at_" + (info.param.degrees < 0 ? "minus" : "") +
                                  degrees + "deg";
                         });

TEST_F(GunKind, TheBurstSelectorAddsTwoRoundsToAPressAtTwo) {
  open("Burst_paintball_gun");
  load();
  sim.run("tap rel_button\nseconds 0.5");
  sim.clear_trace();
  sim.run("hold trigger 0.5");
  EXPECT_EQ(heard("shot_burst"), 1u);
  sim.run("tap btn_gun_meny_8\nseconds 0.2");
  sim.clear_trace();
  sim.run("hold trigger 0.5");
  EXPECT_EQ(heard("shot_burst"), 3u);  // the pull's own round and the two of the burst
}

TEST_F(GunKind, TheStockFoldsAndUnfoldsBySwipeAndToolbarAndClicksAtItsStops) {
  open("Burst_paintball_gun");
  auto* stock = sim.world().find("kundak")->get<game::kundak>();
  swipe_at("kundak", 0);
  EXPECT_FALSE(stock->buttOut);
  sim.clear_trace();
  swipe_at("kundak", 0);  // folded already: the stop click
  EXPECT_FALSE(stock->buttOut);
  EXPECT_EQ(sim.traced("sound kundak stock_fold pitch=1.8").size(), 1u);
  swipe_at("kundak", 180);
  EXPECT_TRUE(stock->buttOut);
  sim.run("tap btn_gun_meny_7");
  EXPECT_FALSE(stock->buttOut);
  sim.run("tap btn_gun_meny_7");
  EXPECT_TRUE(stock->buttOut);
}

// [SECTION] the flintlock and the set trigger

TEST_F(GunKind, TheFlintlockFiresOnlyAtFullCockAndEveryPullLetsTheHammerFall) {
  open("Flintlock_paintball_gun");
  load();
  sim.run("tap rel_button\nseconds 0.5");
  const auto& hammer = sim.world().state<game::orozFlint>();
  sim.clear_trace();
  sim.run("hold trigger 0.2");
  EXPECT_EQ(heard("shot_flint"), 0u);
  sim.run("tap Oroz");
  EXPECT_TRUE(hammer.halfCocked);
  sim.run("hold trigger 0.2");  // half cock holds the hammer
  EXPECT_EQ(heard("shot_flint"), 0u);
  EXPECT_TRUE(hammer.halfCocked);
  sim.run("tap Oroz");
  EXPECT_TRUE(hammer.cocked);
  sim.clear_trace();
  sim.run("tap Oroz");  // full cock: only a click
  EXPECT_TRUE(hammer.cocked);
  EXPECT_EQ(sim.traced("sound Oroz dry_click").size(), 1u);
  sim.run("seconds 0.5\nhold trigger 0.2");  // the trigger steps no faster than its rate
  EXPECT_EQ(heard("shot_flint"), 1u);
  EXPECT_FALSE(hammer.cocked);
  EXPECT_FALSE(hammer.halfCocked);
  EXPECT_EQ(sim.traced("anim Oroz orozFwd").size(), 1u);
}

TEST_F(GunKind, TheFlintlocksHandleTakesItsOwnTouchesBesideTheHammerAtEveryCock) {
  // The cock sits over the handle's rest; its finger area once reached down over the handle's, and a finger on
  // the handle home cocked the hammer instead.
  open("Flintlock_paintball_gun");
  load();
  sim.run("tap rel_button\nseconds 0.5");  // the handle home
  for (const char* cock : {"down", "half", "full"}) {
    SCOPED_TRACE(cock);
    sim.clear_trace();
    sim.run("tap rel_button\nseconds 0.5");
    EXPECT_FALSE(sim.traced("sound rel_button handle_back").empty());
    EXPECT_TRUE(sim.traced("sound Oroz").empty());
    sim.run("tap Oroz\nseconds 0.3");
    EXPECT_FALSE(sim.traced("sound Oroz").empty()) << "the hammer still takes its own";
  }
}

TEST_F(GunKind, AFullCockedFlintFallsOnAPullOfAnEmptyGun) {
  open("Flintlock_paintball_gun");
  sim.run("tap btn_gun_meny_5\ntap btn_gun_meny_5");
  ASSERT_TRUE(sim.world().state<game::orozFlint>().cocked);
  sim.run("hold trigger 0.2");
  EXPECT_FALSE(sim.world().state<game::orozFlint>().cocked);
  EXPECT_EQ(heard("shot_flint"), 0u);
}

TEST_F(GunKind, TheSetTriggerSetsOnceAndThenOnlyClicks) {
  open("Target_paintball_gun");
  const auto& set = sim.world().state<game::setTrigger>();
  sim.run("down setTrigger");
  EXPECT_TRUE(set.prstDole);
  EXPECT_EQ(sim.traced("anim setTrigger setTriggerBack").size(), 1u);
  EXPECT_EQ(sim.traced("anim Okidac setMainTrig").size(), 1u);
  EXPECT_EQ(sim.traced("sound setTrigger trigger_release").size(), 1u);
  sim.run("up");
  EXPECT_TRUE(set.isSet);
  EXPECT_EQ(sim.traced("anim setTrigger setTriggerFwd").size(), 1u);
  sim.clear_trace();
  sim.run("tap setTrigger");
  EXPECT_EQ(sim.traced("sound setTrigger button_short").size(), 1u);
  EXPECT_TRUE(sim.traced("anim setTrigger").empty());
  sim.run("tap Hammer");
  EXPECT_EQ(sim.traced("anim Hammer HammerCocked").size(), 1u);
}

// [SECTION] content that sets a mechanism out of range

struct BadField {
  const char* gun;
  const char* component;
  const char* field;
  nlohmann::json value;
};

class MechanismContent : public testing::TestWithParam<BadField> {};

nlohmann::json* component_in(nlohmann::json& o, const std::string& type, std::string& path, const std::string& at) {
  if (o.contains("components"))
    for (std::size_t i = 0; i < o["components"].size(); ++i)
      if (o["components"][i]["type"] == type) {
        path = at + "/components/" + std::to_string(i);
        return &o["components"][i];
      }
  if (o.contains("children"))
    for (std::size_t i = 0; i < o["children"].size(); ++i)
      if (auto* c = component_in(o["children"][i], type, path, at + "/children/" + std::to_string(i))) return c;
  return nullptr;
}

TEST_P(MechanismContent, FailsTheLoadWithFileAndPath) {
  const BadField& bad = GetParam();
  const std::string file = std::string("templates/guns/") + bad.gun + ".json";
  std::ifstream in(app::Runtime::default_content_dir() / file);
  nlohmann::json t = nlohmann::json::parse(in);
  std::string path;
  nlohmann::json* c = component_in(t, bad.component, path, "");
  ASSERT_NE(c, nullptr);
  (*c)[bad.field] = bad.value;
  Sim sim(1920, 1080, {{file, t.dump()}});
  try {
    sim.run(std::string("scene main\nstore-int setting_set 2\nopen-gun ") + bad.gun + "\nseconds 1");
    FAIL() << "loaded";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(file + ": " + path + "/" + bad.field), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MechanismContent,
    testing::Values(BadField{"Gatling_paintball_gun", "gatlingtrigger", "fireRate", 0},
                    BadField{"Gatling_paintball_gun", "gatlingtrigger", "MetakR", nlohmann::json::array()},
                    BadField{"Pump_paintball_gun", "shotguntrigger", "fireRate", -0.1},
                    BadField{"Pump_paintball_gun", "gizmoShotgun", "XlockMax", 0},
                    BadField{"Burst_paintball_gun", "mguntrigger", "fireRate", 0}),
    [](const testing::TestParamInfo<BadField>& info) {
      return std::string(info.param.gun) + "_" + info.param.component + "_" + info.param.field;
    });

}  // namespace
