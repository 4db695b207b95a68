// The gun scene bootstrap as a user meets it: a gun opened from the menu at several screen shapes, the settings
// applied, the way back.
#include <gtest/gtest.h>

#include "engine/sound_source.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/main_init.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// One screen shape with the scales expected on it. The holder's scale follows the aspect ratio a
// by the formula below, while the gun's two factors are fixed per range of shapes.
struct ScreenCase {
  int width, height;
  float holder_scale;            // a - 1.7777778 + 1
  float gun_x_factor, gun_y_factor;
};

class GunSceneScreens : public testing::TestWithParam<ScreenCase> {};

TEST_P(GunSceneScreens, EveryGunIsBuiltTitledScaledAndGetsItsToolbar) {
  const ScreenCase c = GetParam();
  // One simulation serves all twenty openings, so anything a gun leaves behind is still there when
  // the next one is checked.
  Sim sim(c.width, c.height);
  for (int p = 0; p < game::kGunCount; ++p) {
    SCOPED_TRACE("menu position " + std::to_string(p));
    sim.run("open-gun " + std::to_string(p) + "\nseconds 1");
    const std::string name(game::gun_name(p));

    auto gun = sim.object(name);
    ASSERT_FALSE(gun.is_null());
    // A null value means that no object has this name. The gun must carry the plain catalogue
    // name, with no copy under the suffixed one.
    EXPECT_EQ(sim.object(name + "(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(gun["local_scale"][0].get<float>(), c.gun_x_factor);
    EXPECT_FLOAT_EQ(gun["local_scale"][1].get<float>(), c.gun_y_factor);
    EXPECT_FLOAT_EQ(sim.object("MasterParent")["local_scale"][0].get<float>(), c.holder_scale);
    EXPECT_EQ(sim.object("txt_gun_name")["text"], name);
    // Position 18 has a magazine of ten and every other gun one of 200. All start empty.
    EXPECT_EQ(sim.object("txt_bullets_num")["text"], p == 18 ? "0/10" : "0/200");

    // Shown buttons are stacked without gaps, from -100 down in steps of 50. A hidden button skips
    // the decrement through the continue, so if 2 is hidden, 1 stands at -100 and 3 at -150.
    float y = -100;
    for (int i = 1; i <= 9; ++i) {
      auto button = sim.object("btn_gun_meny_" + std::to_string(i));
      if (!game::shows_toolbar_button(p, i)) {
        EXPECT_FALSE(button["active"]) << "button " << i;
        EXPECT_EQ(button["picture"], "scene_gun/Menu_Guns/xx") << "button " << i;
        continue;
      }
      EXPECT_TRUE(button["active_in_hierarchy"]) << "button " << i;
      // Pictures count from zero and buttons from one, so button 1 uses 00 and button 9 uses 08.
      EXPECT_EQ(button["picture"], "scene_gun/Menu_Guns/0" + std::to_string(i - 1)) << "button " << i;
      EXPECT_FLOAT_EQ(button["anchored_position"][1].get<float>(), y) << "button " << i;
      y -= 50;
    }
  }
  // Twenty openings leave one gun under the holder and no copy behind.
  EXPECT_EQ(sim.world().find("MasterParent")->child_count(), 1);
}

// For 1600 by 1200, a is 1.3333 and the holder scale 0.5556. The shapes 1.6 and 1.75 get different
// holder scales, 0.8222 and 0.9722, yet the same gun factor of 1. Likewise 2400 by 1080 and 2000
// by 1000 share 0.78 and 0.8.
INSTANTIATE_TEST_SUITE_P(Screens, GunSceneScreens,
                         testing::Values(ScreenCase{1920, 1080, 1.f, 0.91f, 0.9f},
                                         ScreenCase{2400, 1080, 2400.f / 1080.f - 1.7777778f + 1, 0.78f, 0.8f},
                                         ScreenCase{1600, 1200, 1600.f / 1200.f - 1.7777778f + 1, 1.1f, 1.11f},
                                         ScreenCase{1280, 800, 1.6f - 1.7777778f + 1, 1.f, 1.f},
                                         ScreenCase{1750, 1000, 1.75f - 1.7777778f + 1, 1.f, 1.f},
                                         ScreenCase{2000, 1000, 2.f - 1.7777778f + 1, 0.78f, 0.8f}));

TEST(GunScene, AskForTheStartAdvertOnlyOnTheFirstGunOfARun) {
  Sim sim;
  sim.run("open-gun 0\nseconds 1");
  EXPECT_EQ(sim.traced("host Zuvovod_Reklame").size(), 1u);
  EXPECT_EQ(sim.traced("host HideBanner").size(), 1u);
  sim.clear_trace();
  sim.run("open-gun 7\nseconds 1");
  EXPECT_TRUE(sim.traced("host Zuvovod_Reklame").empty());
  EXPECT_EQ(sim.traced("log normal \"TREBA REKLAMA\"").size(), 1u);
  // The trace was cleared in between, so this call belongs to the second opening: the banner is
  // hidden both times, unlike the advert.
  EXPECT_EQ(sim.traced("host HideBanner").size(), 1u);
  // The gun of the first opening is gone; only the new one stands under the holder.
  EXPECT_EQ(sim.object("Paintball_gun_19"), nullptr);
  EXPECT_EQ(sim.object("Paintball_gun_8")["active_in_hierarchy"], true);
}

struct SpeedCase {
  float slider;
  float time_scale;
  bool slow_motion;
};

class GunSceneSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(GunSceneSpeed, TheSliderSetsTimeScaleSlowMotionAndSoundPitch) {
  const SpeedCase c = GetParam();
  Sim sim;
  // For 6, 10 and 11 the expected time scale is the slider divided by 20, so 11 gives 0.55. The
  // value 100 gives 1, not 5. Slow motion is on at 10 and off at 11.
  sim.run("store-float slider " + std::to_string(c.slider) + "\nopen-gun 2\nframes 60");
  EXPECT_FLOAT_EQ(sim.world().time().scale, c.time_scale);
  EXPECT_EQ(sim.world().state<game::shakeRotate>().slowMotion, c.slow_motion);
  // The same setting is also kept as flag 2 of the settings array, and both must agree.
  EXPECT_EQ(sim.world().state<game::main_init>().checkKontrole_b[2], c.slow_motion);
  for (auto* player : sim.world().components<eng::SoundSource>()) {
    // The reload handle tunes its own player once the gun is built; a press of the toolbar retunes it.
    const float expected = player->object().name() == "rel_button" ? 1.1f : std::max(c.time_scale, 0.5f);
    // Pitch follows the time scale but not below 0.5: slider 6 slows time to 0.3 while sounds play
    // at 0.5.
    EXPECT_FLOAT_EQ(player->pitch(), expected) << player->object().name();
  }
}

INSTANTIATE_TEST_SUITE_P(Slider, GunSceneSpeed,
                         testing::Values(SpeedCase{10, 0.5f, true}, SpeedCase{11, 0.55f, false},
                                         SpeedCase{100, 1.f, false}, SpeedCase{6, 0.3f, true}));

TEST(GunScene, StoredSettingsChooseBackdropAmbienceEffectsAndUnlimitedAmmo) {
  Sim sim;
  auto& store = sim.world().store();
  // Starting from all false means that whatever appears comes from the four flags set below. The
  // forest sound and the smoke check that their neighbours stay off.
  std::vector<bool> flags(20, false);
  flags[5] = flags[7] = flags[11] = flags[15] = true;
  store.set_bool_array("checkKontrole", flags);
  sim.run("open-gun 1\nseconds 1");
  EXPECT_EQ(sim.object("backdrop")["sprite"]["name"], "scene_gun/Menu_Guns/blur2");
  EXPECT_EQ(sim.traced("sound _init amb_rain pitch=1 volume=0.3").size(), 1u);
  EXPECT_TRUE(sim.traced("sound _init amb_forest").empty());
  EXPECT_EQ(sim.object("media_rain")["active"], true);
  EXPECT_EQ(sim.object("media_smoke")["active"], false);
  EXPECT_TRUE(sim.world().state<game::main_init>()._unlimitAmmo);
}

TEST(GunScene, WithNeitherBackdropChosenTheGunStandsOnTheRangeNotInABlackVoid) {
  Sim sim;
  sim.world().store().set_bool_array("checkKontrole", std::vector<bool>(20, false));
  sim.run("open-gun 1\nseconds 1");
  // The backdrop object still exists but carries no picture, so the range behind it has to be
  // shown.
  EXPECT_TRUE(sim.object("backdrop")["sprite"]["name"].is_null());
  EXPECT_EQ(sim.object("range")["sprite"]["name"], "scene_gun/Menu_Guns/range");
  EXPECT_TRUE(sim.object("range")["sprite"]["shown"]);
}

TEST(GunScene, ASettingsValueOfTheWrongTypeReadsItsDefault) {
  Sim sim;
  // Past the first start, which would store its own flags over the damaged ones.
  sim.run("store-string PrviPut no\nstore-string slider fast\nstore-int checkKontrole 3\nopen-gun 0\nseconds 1");
  EXPECT_FLOAT_EQ(sim.world().time().scale, 1.f);
  // The unreadable entry yields a full array of twenty false flags, not an empty one, so looking a
  // flag up by its number still works.
  EXPECT_EQ(sim.world().state<game::main_init>().checkKontrole_b, std::vector<bool>(20, false));
  // The settings panel's start-up load reads it too.
  EXPECT_GE(sim.traced("log warning \"settings key \\\"slider\\\"").size(), 1u);
}

TEST(GunScene, TheBackKeyClosesPanelsFirstThenReturnsToTheMenu) {
  Sim sim;
  sim.run("open-gun 3\nseconds 1");
  // The panel is activated directly, without its toolbar button. The first back press is used up
  // by closing it, and only the second leaves the gun.
  sim.world().find_any("PanelMediaMenu")->set_active(true);
  sim.run("back");
  EXPECT_EQ(sim.object("PanelMediaMenu")["active"], false);
  EXPECT_EQ(sim.object("InitMain")["active"], true);

  sim.run("back\nframes 1");
  EXPECT_EQ(sim.object("InitMain")["active"], false);
  EXPECT_EQ(sim.object("InitMenu")["active"], true);
  EXPECT_EQ(sim.object("Panel_main-menu2")["active"], true);
  // This is the gun of menu position 3; position and number in the name do not match.
  EXPECT_EQ(sim.object("Paintball_gun_14"), nullptr);
  EXPECT_FLOAT_EQ(sim.camera()["orthographic_size"].get<float>(), 5.f);
}

TEST(GunScene, WithoutCameraPermissionTheFlashOptionIsForcedOff) {
  Sim sim;
  sim.run("store-int FlashUkljucen 1\nopen-gun 0\nseconds 1");
  // The option was stored as on, so 0 proves that it was written back. The fallback of -1 keeps a
  // missing key from passing as off.
  EXPECT_EQ(sim.world().store().get_int("FlashUkljucen", -1), 0);
  EXPECT_EQ(sim.object("check1")["active"], false);
}

}  // namespace
