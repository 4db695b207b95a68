// The settings panel and the media panel: loaded on opening, stored on closing, applied by the screen that shows;
// the quiet start-up load that arms the vibration; the speed slider's label; damaged stored values.
#include <gtest/gtest.h>

#include "engine/sound_source.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_toggle.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/main_init.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// Reads the store itself and not the panel's fields, so a test sees what has been written and not
// what is still pending.
std::vector<bool> stored_flags(Sim& sim) { return sim.world().store().get_bool_array("checkKontrole", false, 0); }

// Builds an expected flag array: flags_with({3, 9}) is 20 elements with 3 and 9 true. Each index
// must be below length, since the write is not range-checked. Comparing with == also compares the
// lengths.
std::vector<bool> flags_with(std::initializer_list<int> set, std::size_t length = 20) {
  std::vector<bool> flags(length, false);
  for (int i : set) flags[static_cast<std::size_t>(i)] = true;
  return flags;
}

/// Whether the toggle NAME shows its check mark and is on.
bool on(Sim& sim, const std::string& name) {
  eng::Object* toggle = sim.world().find_any(name);
  EXPECT_NE(toggle, nullptr) << name;
  // The EXPECT above records the failure but lets the test go on, so a missing toggle has to
  // return here before it is dereferenced.
  if (!toggle) return false;
  eng::Object* check = toggle->find_child("check");
  // Each call also checks that the mark agrees with the state; a toggle without a check child
  // counts as showing no mark.
  EXPECT_EQ(check && check->active_self(), toggle->get<eng::UiToggle>()->is_on()) << name;
  return toggle->get<eng::UiToggle>()->is_on();
}

/// An installation past its first start, so that the first start's own settings stay out of the way.
Sim& returning(Sim& sim) {
  // Has to run before the scene starts, so that the start finds these values. With setting_set at
  // 1 the first gun would open the settings and media panels by itself; 2 keeps them closed.
  sim.run("store-string PrviPut no\nstore-int setting_set 2");
  std::vector<int> order(20);
  for (int i = 0; i < 20; ++i) order[static_cast<std::size_t>(i)] = i;
  sim.world().store().set_int_array("vr_Oruzja", order);
  return sim;
}

/// The start menu showing, after the first second's quiet load of the flags.
void start_menu(Sim& sim) { sim.run("scene main\nseconds 1.1"); }

// Takes the panel through its quiet start: active but undrawn after one frame, inactive after the
// first second, then drawn once the button is tapped.
TEST(SettingsPanel, AtStartUpItLoadsTheFlagsForASecondWithoutBeingSeen) {
  Sim sim;
  returning(sim);
  sim.world().store().set_bool_array("checkKontrole", flags_with({0}));
  sim.run("scene main\nframes 1");
  EXPECT_EQ(sim.object("GlobalSetting")["active_in_hierarchy"], true);
  EXPECT_EQ(sim.object("settings_view")["active_in_hierarchy"], false) << "nothing of the panel is drawn";
  EXPECT_EQ(sim.object("btn_settings")["active"], false);

  // Its load is what arms the vibration of every shot.
  game::_initScript_globalVar::a_PucajnEfekti(sim.world());
  // Flag 0 is the vibration flag, and it was stored as true before the scene started, so this one
  // shot asks the host exactly once.
  EXPECT_EQ(sim.traced("host Vibrate").size(), 1u);

  sim.run("seconds 1");
  EXPECT_EQ(sim.object("GlobalSetting")["active"], false);
  EXPECT_EQ(sim.object("btn_settings")["active_in_hierarchy"], true);
  EXPECT_EQ(stored_flags(sim), flags_with({0})) << "the quiet closing stores what it loaded";

  // Opened by the user it is drawn.
  sim.run("tap btn_settings");
  EXPECT_EQ(sim.object("settings_view")["active_in_hierarchy"], true);
  EXPECT_TRUE(on(sim, "toggle_0"));
}

// Starts from flags 3 and 9. Tapping 3 turns it off, tapping 5 and 0 turns them on, and 9 is left
// alone, so closing must store 0, 5 and 9.
TEST(SettingsPanel, TogglesAreLoadedOnOpeningAndStoredOnClosing) {
  Sim sim;
  returning(sim);
  sim.world().store().set_bool_array("checkKontrole", flags_with({3, 9}));
  start_menu(sim);
  sim.run("tap btn_settings");
  EXPECT_EQ(sim.object("MasterParent_drag")["active"], false) << "the gun's drag area is off while the panel shows";
  EXPECT_TRUE(on(sim, "toggle_3"));
  EXPECT_TRUE(on(sim, "toggle_9"));
  EXPECT_FALSE(on(sim, "toggle_5"));

  sim.run("tap toggle_3\ntap toggle_5\ntap toggle_0");
  EXPECT_EQ(stored_flags(sim), flags_with({3, 9})) << "nothing is stored while the panel is open";
  EXPECT_EQ(sim.traced("sound GlobalSetting settings_click").size(), 3u);

  sim.run("tap btn_settings_close");
  EXPECT_EQ(sim.object("MasterParent_drag")["active"], true);
  EXPECT_EQ(sim.object("GlobalSetting")["active"], true) << "the panel closes 0.3 s after the drag area is back";
  // Just over the 0.3 s delay of the close button, so the panel has gone inactive and its flags
  // are written.
  sim.run("seconds 0.35");
  EXPECT_EQ(sim.object("GlobalSetting")["active"], false);
  EXPECT_EQ(stored_flags(sim), flags_with({0, 5, 9}));
  // The flags in memory have to match the store, because a shot reads its vibration flag from
  // checkKontrole_b.
  EXPECT_EQ(sim.world().state<game::save_load_GlobalSettings>().checkKontrole_b, flags_with({0, 5, 9}));
}

// No flags are stored beforehand, so the three taps turn 7, 3 and 5 on. The rain sound, the
// mirrored camera and the unlimited ammunition must all follow from the closing alone, without
// reopening the gun.
TEST(SettingsPanel, ClosedWhileTheGunSceneShowsTheGunSceneAppliesIt) {
  Sim sim;
  returning(sim);
  sim.run("open-gun 2\nseconds 1\ntap btn_settings");
  EXPECT_EQ(sim.object("Paintball_gun_16")["active_in_hierarchy"], false) << "the gun is hidden behind the panel";
  // Drops the sounds of the opening, so that the count of one below covers just what the closing
  // started.
  sim.clear_trace();
  sim.run("tap toggle_7\ntap toggle_3\ntap toggle_5\ntap btn_settings_close\nseconds 0.4");
  EXPECT_EQ(sim.traced("sound _init amb_rain pitch=1 volume=0.3").size(), 1u);
  EXPECT_TRUE(sim.camera()["mirror"].get<bool>());
  EXPECT_TRUE(sim.world().state<game::main_init>()._unlimitAmmo);
  EXPECT_EQ(sim.object("Paintball_gun_16")["active_in_hierarchy"], true);
}

// Leaves out returning() on purpose: it needs the first start's own settings, which have flag 16
// on and the menu music playing. The tap then turns 16 off, and closing must stop the music.
TEST(SettingsPanel, ClosedWhileTheStartMenuShowsTheStartMenuAppliesIt) {
  Sim sim;
  start_menu(sim);  // the first start turns the menu music on
  auto* music = sim.world().find("_init_menu")->get<eng::SoundSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->is_playing());
  sim.run("tap btn_settings\ntap toggle_16\ntap btn_settings_close\nseconds 0.4");
  EXPECT_FALSE(music->is_playing());
  EXPECT_FALSE(stored_flags(sim)[16]);
}

// The back key is checked with no wait after it, unlike the close button's 0.3 s. The drag area
// must be active again at once, or the gun opened next would stay hidden.
TEST(SettingsPanel, TheBackKeyClosingItInTheStartMenuLeavesTheNextGunVisible) {
  Sim sim;
  returning(sim);
  start_menu(sim);
  sim.run("tap btn_settings\nback");
  EXPECT_EQ(sim.object("GlobalSetting")["active"], false);
  EXPECT_EQ(sim.object("MasterParent_drag")["active"], true);
  sim.run("open-gun 0\nseconds 1");
  EXPECT_EQ(sim.object("Paintball_gun_19")["active_in_hierarchy"], true);
}

// One slider position with the label, time scale and slow-motion flag it must lead to.
struct SpeedCase {
  float slider;
  const char* label;
  float time_scale;
  bool slow_motion;
};

class SpeedSlider : public testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedSlider, ShowsThePercentStoresTheValueAndSetsTheGunSceneSpeed) {
  const SpeedCase c = GetParam();
  Sim sim;
  returning(sim);
  // The gun scene is opened first because it is the one that must apply the speed when the panel
  // closes.
  sim.run("open-gun 0\nseconds 1\ntap btn_settings");
  // What a finger on the slider does: the value changes and the label hears of it.
  sim.world().find("slider_speed")->get<eng::UiSlider>()->set_value(c.slider);
  EXPECT_EQ(sim.object("txt_speed_value")["text"], c.label);
  // Checked with the panel still open: the slider's value does not wait for the closing as the
  // toggles do. The default of -1 would show a key that was not written.
  EXPECT_FLOAT_EQ(sim.world().store().get_float("slider", -1), c.slider) << "stored as it moves";
  sim.run("tap btn_settings_close\nseconds 0.4");
  EXPECT_FLOAT_EQ(sim.world().time().scale, c.time_scale);
  EXPECT_EQ(sim.world().state<game::shakeRotate>().slowMotion, c.slow_motion);
}

INSTANTIATE_TEST_SUITE_P(Values, SpeedSlider,
                         testing::Values(SpeedCase{20, "100%", 1, false}, SpeedCase{11, "55%", 0.55f, false},
                                         SpeedCase{10.9f, "54%", 0.545f, true}, SpeedCase{2, "10%", 0.1f, true}));

// The panel has already been active once during start-up, so the tap opens it a second time with
// the same stored value. The label must still be right: 14 / 20 is 70%.
TEST(SpeedSlider, OpeningShowsTheStoredSpeedEvenWhenTheSliderStandsThere) {
  Sim sim;
  returning(sim);
  sim.world().store().set_float("slider", 14);
  start_menu(sim);
  sim.run("tap btn_settings");
  EXPECT_EQ(sim.object("txt_speed_value")["text"], "70%");
  EXPECT_FLOAT_EQ(sim.world().find("slider_speed")->get<eng::UiSlider>()->value(), 14);
}

TEST(SpeedSlider, AStoreWithoutASliderOpensAtFullSpeed) {
  Sim sim;
  returning(sim);
  start_menu(sim);
  sim.run("tap btn_settings");
  EXPECT_EQ(sim.object("txt_speed_value")["text"], "100%");
  sim.run("tap btn_settings_close\nseconds 0.4");
  EXPECT_FLOAT_EQ(sim.world().store().get_float("slider", -1), 20);
}

// Starts from 0, 8 and 15. The taps turn 6 on, 8 off and 14 on, while 0 and 15 stay as stored,
// which leaves 0, 6, 14 and 15.
TEST(MediaPanel, QuickTogglesEditTheirOwnElementsOnly) {
  Sim sim;
  returning(sim);
  sim.world().store().set_bool_array("checkKontrole", flags_with({0, 8, 15}));
  sim.run("open-gun 4\nseconds 1\ntap btn_media");
  EXPECT_TRUE(on(sim, "media_toggle_8"));
  EXPECT_TRUE(on(sim, "media_toggle_15"));
  EXPECT_FALSE(on(sim, "media_toggle_6"));
  EXPECT_EQ(sim.object("MasterParent_drag")["active"], true);

  sim.clear_trace();
  // Two frames are enough here; this panel has no 0.3 s closing delay to wait for.
  sim.run("tap media_toggle_6\ntap media_toggle_8\ntap media_toggle_14\ntap btn_media_close\nframes 2");
  EXPECT_EQ(sim.object("PanelMediaMenu")["active"], false);
  EXPECT_EQ(stored_flags(sim), flags_with({0, 6, 14, 15}));
  EXPECT_EQ(sim.traced("sound _init amb_forest").size(), 1u);
  EXPECT_EQ(sim.object("backdrop")["sprite"]["name"], "scene_gun/Menu_Guns/blur");
}

TEST(MediaPanel, OpenWithTheSettingsPanelOverTheFirstGunNeitherLosesTheOthersChanges) {
  Sim sim;
  returning(sim);
  // Sets setting_set back to 1 after returning() made it 2, so that the first gun opens both
  // panels. The 1.5 s let the quiet start-up load finish first.
  sim.run("store-int setting_set 1\nscene main\nseconds 1.5\nopen-gun 0\nseconds 1");
  ASSERT_EQ(sim.object("PanelMediaMenu")["active"], true);
  ASSERT_EQ(sim.object("GlobalSetting")["active"], true);

  // The media panel is on top: a sound there, closed; then vibration in the settings panel, closed.
  sim.run("tap media_toggle_9\ntap btn_media_close\nframes 1");
  EXPECT_TRUE(on(sim, "toggle_9")) << "the settings panel shows the media panel's change";
  sim.run("tap toggle_0\ntap btn_settings_close\nseconds 0.4");
  // Both panels write the same array. Had the settings panel written back the flags it held on
  // opening, 9 would be lost here.
  EXPECT_EQ(stored_flags(sim), flags_with({0, 9}));
}

TEST(MediaPanel, ASettingsPanelClosedUnderItKeepsItsPendingChange) {
  Sim sim;
  returning(sim);
  sim.run("store-int setting_set 1\nscene main\nseconds 1.5\nopen-gun 0\nseconds 1");
  sim.run("tap media_toggle_7");
  // Deactivates the panel directly, without its close button, while the media panel still holds an
  // unstored change to 7.
  sim.world().find("GlobalSetting")->set_active(false);
  EXPECT_TRUE(on(sim, "media_toggle_7"));
  sim.run("tap btn_media_close\nframes 1");
  EXPECT_EQ(stored_flags(sim), flags_with({7}));
}

// A script line that stores a value of the wrong type, and the start of the warning that must be
// traced for it.
struct DamagedCase {
  const char* script;
  const char* warning;
};

class DamagedSettings : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, AWrongTypedValueOpensWithItsDefaultAndTheRestIsKept) {
  const DamagedCase c = GetParam();
  Sim sim;
  returning(sim);
  // Adds two sound values beside the damaged one; menu_pozicija is read back at the end to show
  // that it survived.
  sim.run(std::string("store-int FlashUkljucen 1\nstore-int menu_pozicija 3\n") + c.script + "\n");
  start_menu(sim);
  // At least one, because the key may be read, and warned about, more than once.
  EXPECT_GE(sim.traced(c.warning).size(), 1u);
  sim.run("tap btn_settings");
  EXPECT_FALSE(on(sim, "toggle_0"));
  EXPECT_EQ(sim.object("txt_speed_value")["text"], "100%");
  sim.run("tap btn_settings_close\nseconds 0.4");
  // Closing replaces the damaged value with a proper one: the flags are again an array of 20, and
  // the slider is 20.
  EXPECT_EQ(stored_flags(sim).size(), 20u);
  EXPECT_FLOAT_EQ(sim.world().store().get_float("slider", -1), 20);
  EXPECT_EQ(sim.world().store().get_int("menu_pozicija", -1), 3);
}

// The trace quotes the message and escapes the quotes inside it, hence the doubled escapes around
// the key.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedSettings,
    testing::Values(DamagedCase{"store-int checkKontrole 7", "log warning \"settings key \\\"checkKontrole\\\""},
                    DamagedCase{"store-string slider fast", "log warning \"settings key \\\"slider\\\""}));

// Element 21 of 24 has no place among the panel's 20 flags. Turning 0 on must keep both that
// element and the length of 24.
TEST(DamagedSettings, AStoredFlagArrayLongerThanThePanelKeepsItsExtraElements) {
  Sim sim;
  returning(sim);
  sim.world().store().set_bool_array("checkKontrole", flags_with({2, 21}, 24));
  start_menu(sim);
  sim.run("tap btn_settings\ntap toggle_0\ntap btn_settings_close\nseconds 0.4");
  EXPECT_EQ(stored_flags(sim), flags_with({0, 2, 21}, 24));
}

}  // namespace
