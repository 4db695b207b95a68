// The gun selection menu as a user meets it: paging both ways across the more-weapons panel, the lock display and a
// watched-video unlock, the user's own gun names, opening a gun, stored positions it cannot show, the toolbar fade.
#include <gtest/gtest.h>

#include <string>

#include "apps/runtime/script_runner.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/host/AD_tools.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// Each test drives a fresh simulated game through script lines given to sim.run. Results are read
// back by separate routes: the menu component's own state, the store, and what the scene objects
// show. Paging has to keep all of these in step, which is why many tests check the same position
// by more than one route.
class GunMenu : public testing::Test {
 protected:
  Sim sim;

  /// The start menu has had its first frames; the gun menu opens where the store says the user last was.
  void open_menu(int stored_position) {
    // The position goes into the store while the menu is still inactive, because the menu takes it
    // up when it is activated. The frame run after activation lets the menu bring its objects up
    // to date before anything is checked.
    sim.run("scene main\nframes 2\nstore-int menu_pozicija " + std::to_string(stored_position));
    eng::Object* menu = sim.world().find_any("Panel_main-menu2");
    // A fatal gtest assertion may only stand in a function returning void, so this helper cannot
    // hand the menu back to its caller.
    ASSERT_NE(menu, nullptr);
    menu->set_active(true);
    sim.run("frames 1");
  }
  eng::Object* object(const std::string& name) { return sim.world().find_any(name); }
  // True only if the object and all its parents are active. An object that does not exist counts
  // as not showing, so a false answer alone does not prove that the name is in the scene.
  bool showing(const std::string& name) {
    eng::Object* o = object(name);
    return o && o->active_in_hierarchy();
  }
  int position() { return sim.world().state<game::Panel_Main_Menu2>().pozicija; }
  // The fallback of -1 tells a position that was never stored apart from a stored 0, the first
  // gun.
  int stored_position() { return sim.world().store().get_int("menu_pozicija", -1); }
  std::string title() { return sim.object("gun_name")["text"]; }
  std::string picture() { return sim.object("btn_Oruzje")["picture"]; }
  // Neither the object nor its component is checked for null, so call this only when the scene
  // holds the name field.
  std::string field_text() { return object("gun_name_rw")->get<eng::UiInputField>()->text(); }
  bool gun_button_enabled() { return object("btn_Oruzje")->get<eng::UiButton>()->interactable; }
};

// [SECTION] paging

TEST_F(GunMenu, PagesForwardAcrossTheMoreWeaponsPanelBackToTheFirstGun) {
  open_menu(18);
  EXPECT_EQ(title(), game::gun_name(18));
  sim.run("tap btn_next");
  EXPECT_EQ(position(), 19);
  EXPECT_EQ(title(), game::gun_name(19));
  EXPECT_EQ(picture(), "guns/menu/" + std::string(game::gun_name(19)));
  EXPECT_EQ(sim.object("txt_description")["text"], game::gun_description(19));

  sim.run("tap btn_next");
  // The panel is a stop between the last gun and the first, not a position of its own. Position
  // and store therefore stay at 19 while it shows, and only the next tap moves both to 0. The next
  // button must stay usable here, since it is the way onward.
  EXPECT_TRUE(showing("MoreWeap"));
  EXPECT_FALSE(showing("SelWeap"));
  EXPECT_FALSE(showing("Panel"));
  EXPECT_TRUE(showing("btn_next"));
  EXPECT_EQ(position(), 19);
  EXPECT_EQ(stored_position(), 19);

  sim.run("tap btn_next");
  EXPECT_FALSE(showing("MoreWeap"));
  EXPECT_TRUE(showing("SelWeap"));
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(stored_position(), 0);
  EXPECT_EQ(title(), game::gun_name(0));
}

TEST_F(GunMenu, PagesBackwardAcrossTheMoreWeaponsPanelToTheLastGun) {
  open_menu(1);
  sim.run("tap btn_prev");
  EXPECT_EQ(position(), 0);
  // The first tap went from 1 to 0; this one enters the panel and leaves the position at 0. The
  // third tap leaves the panel on the far side, at 19.
  sim.run("tap btn_prev");
  EXPECT_TRUE(showing("MoreWeap"));
  EXPECT_EQ(position(), 0);
  sim.run("tap btn_prev");
  EXPECT_FALSE(showing("MoreWeap"));
  EXPECT_EQ(position(), 19);
  EXPECT_EQ(stored_position(), 19);
  EXPECT_EQ(title(), game::gun_name(19));
}

TEST_F(GunMenu, TheMoreWeaponsBackButtonReturnsToTheGunItWasEnteredFrom) {
  open_menu(19);
  sim.run("tap btn_next\ntap btn_more_back");
  EXPECT_FALSE(showing("MoreWeap"));
  EXPECT_EQ(position(), 19);
  // The four taps enter the panel from 19, leave it to 0, enter it again from 0 and go back. The
  // result must be 0, so the way back follows the latest entry and not the first one.
  sim.run("tap btn_next\ntap btn_next\ntap btn_prev\ntap btn_more_back");
  EXPECT_FALSE(showing("MoreWeap"));
  EXPECT_EQ(position(), 0);
}

TEST_F(GunMenu, EveryPageAsksWhetherARewardedVideoIsReadyUntilOneIs) {
  open_menu(0);
  EXPECT_EQ(sim.traced("host ImaLiVideoReward").size(), 2u);  // the start menu's and the gun menu's opening
  sim.run("tap btn_next");
  EXPECT_EQ(sim.traced("host ImaLiVideoReward").size(), 3u);
  // Setting the flag by hand plays the part of a video reported ready. The trace is not cleared in
  // this test, so a total still at 3 after the next page means that no further question was asked.
  sim.world().state<game::AD_tools>().imaRewardVideo = true;
  sim.run("tap btn_next");
  EXPECT_EQ(sim.traced("host ImaLiVideoReward").size(), 3u);
}

struct SwipeCase {
  std::string direction;
  int pixels;
  int position_after;  // -1: the gun opens instead
};

class GunMenuSwipes : public GunMenu, public testing::WithParamInterface<SwipeCase> {};

TEST_P(GunMenuSwipes, ASwipeOverTheGunPagesAndAShortOneOpensIt) {
  const SwipeCase c = GetParam();
  open_menu(3);
  // The extra second outlasts the pause between a press on the gun and its view opening. Without
  // it the short swipes would be checked before InitMain could show.
  sim.run("swipe btn_Oruzje " + c.direction + " " + std::to_string(c.pixels) + "\nseconds 1");
  if (c.position_after < 0) {
    EXPECT_TRUE(showing("InitMain"));
  } else {
    EXPECT_FALSE(showing("InitMain"));
    EXPECT_EQ(position(), c.position_after);
    EXPECT_EQ(title(), game::gun_name(c.position_after));
  }
}

// Every case starts at position 3, so 200 pixels right gives 4 and left gives 2. At 100 pixels the
// swipe counts as a press and opens the gun, while 105 already pages, which puts the limit between
// the two. An upward swipe pages forward like one to the right.
INSTANTIATE_TEST_SUITE_P(Lengths, GunMenuSwipes,
                         testing::Values(SwipeCase{"right", 200, 4}, SwipeCase{"left", 200, 2},
                                         SwipeCase{"right", 100, -1}, SwipeCase{"left", 100, -1},
                                         SwipeCase{"right", 105, 4}, SwipeCase{"up", 200, 4}));

// [SECTION] locks

struct LockCase {
  int position;
  int stored_unlock;  // stored under "Index_unlock_" + position; -1 for none
  bool unlocked;
};

class GunMenuLocks : public GunMenu, public testing::WithParamInterface<LockCase> {};

TEST_P(GunMenuLocks, ShowTheGunOpenOrGreyWithTheUnlockButton) {
  const LockCase c = GetParam();
  // With -1 the key is left out of the store altogether, which is a different case from storing
  // some number under it.
  if (c.stored_unlock >= 0)
    sim.run("store-int Index_unlock_" + std::to_string(c.position) + " " + std::to_string(c.stored_unlock));
  open_menu(c.position);
  auto colour = object("btn_Oruzje")->get<eng::UiImage>()->color();
  // Full white leaves the picture untinted. For a locked gun the check only asks for some other
  // colour, so the exact grey may change without failing here.
  EXPECT_EQ(colour == eng::Color(1, 1, 1, 1), c.unlocked);
  EXPECT_EQ(gun_button_enabled(), c.unlocked);
  EXPECT_EQ(showing("btn_unlock"), !c.unlocked);
  EXPECT_EQ(showing("text_info"), c.unlocked);
  EXPECT_EQ(showing("gun_name_rw"), c.unlocked);
  EXPECT_FALSE(showing("Unlock_btn"));
  if (!c.unlocked) {
    EXPECT_EQ(sim.object("TextVideo")["text"], "WATCH VIDEO\nTO UNLOCK");
  }
}

// With nothing stored, position 5 is open and 6 is locked. A stored value unlocks only if it
// equals the position: 7 under Index_unlock_7 opens it, 6 under the same key does not. The last
// case shows that a value that does not match, 3 for position 5, cannot lock a gun that is open
// anyway.
INSTANTIATE_TEST_SUITE_P(Positions, GunMenuLocks,
                         testing::Values(LockCase{0, -1, true}, LockCase{5, -1, true}, LockCase{6, -1, false},
                                         LockCase{6, 6, true}, LockCase{7, 6, false}, LockCase{7, 7, true},
                                         LockCase{19, -1, false}, LockCase{5, 3, true}));

TEST_F(GunMenu, AWatchedVideoOpensTheGunSelectedAtThatMomentAndItStaysOpen) {
  open_menu(6);
  sim.run("tap btn_next");  // position 7, locked
  ASSERT_FALSE(gun_button_enabled());
  // The advert component stores the unlock of the selected position and tells the menu.
  sim.run("store-int Index_unlock_7 7\nanswer Panel_main-menu2 NastaviClick test\nframes 1");
  // The unlock was written before the message was sent, so the menu finds it when it looks again.
  // The gun opens in place, with no paging away and back.
  EXPECT_TRUE(gun_button_enabled());
  EXPECT_FALSE(showing("btn_unlock"));
  EXPECT_EQ(sim.traced("log normal \"Nastavi Click\"").size(), 1u);

  sim.run("tap btn_Oruzje\nseconds 1");
  EXPECT_TRUE(showing("InitMain"));
  EXPECT_NE(object(std::string(game::gun_name(7))), nullptr);
}

TEST_F(GunMenu, ALockedGunsButtonDoesNotOpenIt) {
  open_menu(8);
  // A full second is well past the opening pause, so a view that was going to open would be
  // showing by now.
  sim.run("tap btn_Oruzje\nseconds 1");
  EXPECT_FALSE(showing("InitMain"));
  EXPECT_TRUE(showing("Panel_main-menu2"));
}

// [SECTION] names

struct NameCase {
  std::string typed;
  bool pencil;
};

class GunMenuNames : public GunMenu, public testing::WithParamInterface<NameCase> {};

TEST_P(GunMenuNames, ATypedNameIsStoredAndShownAsTypedAndKeptPerGun) {
  const NameCase c = GetParam();
  open_menu(2);
  // A gun with no stored name shows this placeholder, together with the pencil.
  EXPECT_EQ(field_text(), game::Panel_Main_Menu2::kNoName);
  EXPECT_TRUE(showing("EditNamePencil"));
  sim.run("type gun_name_rw " + c.typed + "\nseconds 1");
  // The fallback text separates a missing key from a stored empty string. The case that types
  // nothing must still leave an entry behind.
  EXPECT_EQ(sim.world().store().get_string("VirPozAr2", "<none>"), c.typed);
  EXPECT_EQ(field_text(), c.typed);
  EXPECT_EQ(showing("EditNamePencil"), c.pencil);
  EXPECT_EQ(sim.traced("host callFlurry_2"), std::vector<std::string>{"host callFlurry_2 \"GunNames***Name***" + c.typed + "\""});

  // Position 3 has no name yet, so the placeholder returns. Paging back must then bring the typed
  // text from the entry of gun 2.
  sim.run("tap btn_next");
  EXPECT_EQ(field_text(), game::Panel_Main_Menu2::kNoName);
  sim.run("tap btn_prev");
  EXPECT_EQ(field_text(), c.typed);
}

// An empty name counts as a name, so the pencil goes away for it too. The others check that
// leading spaces, a hash sign, a comma and multi-byte UTF-8 come through unchanged, and that 304
// characters are not cut: the closing " end" would be the first part lost.
INSTANTIATE_TEST_SUITE_P(
    Names, GunMenuNames,
    testing::Values(NameCase{"Bob", false}, NameCase{"", false}, NameCase{"  my #1 marker, \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xaf", false},
                    NameCase{std::string(300, 'x') + " end", false}));

struct StepCase {
  std::string step, back;
};

class GunMenuNameThenStep : public GunMenu, public testing::WithParamInterface<StepCase> {};

TEST_P(GunMenuNameThenStep, StoresTheNameForTheGunItWasTypedFor) {
  const StepCase c = GetParam();
  open_menu(2);
  // This index forms the store key of the name, so it is read before the step changes it.
  const int typed_for = sim.world().state<game::Panel_Main_Menu2>().pozicija_vr;
  sim.run("type gun_name_rw Bob\n" + c.step);  // the page step lands well inside the editor's quarter second
  const int next = sim.world().state<game::Panel_Main_Menu2>().pozicija_vr;
  // If the step did not really page, the checks below would say nothing about which gun receives
  // the name.
  ASSERT_NE(next, typed_for);
  sim.run("seconds 1");
  EXPECT_EQ(sim.world().store().get_string("VirPozAr" + std::to_string(typed_for), "<none>"), "Bob");
  // The key of the gun paged to must not exist at all; even an empty entry would count as a name
  // there.
  EXPECT_FALSE(sim.world().store().has_key("VirPozAr" + std::to_string(next)));
  EXPECT_EQ(field_text(), game::Panel_Main_Menu2::kNoName);
  EXPECT_TRUE(showing("EditNamePencil"));
  sim.run(c.back + "\nseconds 1");
  EXPECT_EQ(field_text(), "Bob");
}

INSTANTIATE_TEST_SUITE_P(Steps, GunMenuNameThenStep,
                         testing::Values(StepCase{"tap btn_next", "tap btn_prev"},
                                         StepCase{"tap btn_prev", "tap btn_next"},
                                         StepCase{"swipe btn_Oruzje right 200", "tap btn_prev"}));

TEST_F(GunMenu, ANameIsKeptAcrossARestart) {
  open_menu(3);
  sim.run("type gun_name_rw Sniper Sam\nseconds 1");
  // The store as written by the name editor reaches the disk; a fresh menu reads it back.
  auto dir = sim.world().data_dir();
  // The explicit save puts the store on disk before the second runtime is built on the same
  // directory. That directory is all the two are given in common, so the name can only come from
  // the file.
  ASSERT_TRUE(sim.world().store().save());
  app::RuntimeOptions options;
  options.data_dir = dir;
  app::Runtime again(options);
  EXPECT_EQ(again.world().store().get_string("VirPozAr3"), "Sniper Sam");
}

TEST(GunMenuScript, TypeNeedsAShowingInputField) {
  Sim sim;
  sim.run("scene main\nframes 2");
  EXPECT_THROW(sim.run("type btn_play Bob"), app::ScriptError);
  EXPECT_THROW(sim.run("type gun_name_rw Bob"), app::ScriptError);  // the gun menu is not open
}

// [SECTION] opening

TEST_F(GunMenu, TheGunButtonOpensTheGunViewAfterItsPause) {
  open_menu(4);
  sim.clear_trace();
  // Ten frames end inside the opening pause, so the click is already reported to the host while
  // the view is still hidden.
  sim.run("tap btn_Oruzje\nframes 10");
  EXPECT_EQ(sim.traced("host callFlurry_single"),
            std::vector<std::string>{"host callFlurry_single \"Oruzje_klik:" + std::string(game::gun_name(4)) + "\""});
  EXPECT_FALSE(showing("InitMain"));  // 0.3 s first
  sim.run("seconds 0.4");
  EXPECT_TRUE(showing("InitMain"));
  EXPECT_TRUE(showing("InitMenuMain"));
  EXPECT_FALSE(showing("Init1"));
  EXPECT_FALSE(showing("InitMenu"));
  EXPECT_FALSE(object("Panel_main-menu2")->active_self());
  sim.run("seconds 1");
  EXPECT_NE(object(std::string(game::gun_name(4))), nullptr);
}

TEST_F(GunMenu, OnlyTheFirstGunEverOpenedOpensTheSettingsOverIt) {
  open_menu(0);
  // Opening a gun moves this value from 1 to 2, and the second opening then takes the other
  // branch. The trace keeps both openings, so the first message must still be counted once at the
  // end.
  ASSERT_EQ(sim.world().store().get_int("setting_set"), 1);  // the first start
  sim.run("tap btn_Oruzje\nseconds 1");
  EXPECT_EQ(sim.traced("log normal \"Setuj samo jednom\"").size(), 1u);
  EXPECT_EQ(sim.world().store().get_int("setting_set"), 2);
  sim.run("open-gun 1");
  EXPECT_EQ(sim.traced("log normal \"Setuj samo jednom\"").size(), 1u);
  EXPECT_EQ(sim.traced("log normal \"Vec je setovano!\"").size(), 1u);
}

TEST_F(GunMenu, OpenGunGoesThroughTheMenuAndOpensALockedPositionToo) {
  sim.run("open-gun 12\nseconds 1");
  EXPECT_TRUE(showing("InitMain"));
  EXPECT_EQ(stored_position(), 12);
  EXPECT_EQ(sim.world().state<game::Panel_Main_Menu2>().pozicija_vr, 12);
  EXPECT_NE(object(std::string(game::gun_name(12))), nullptr);
  EXPECT_EQ(sim.traced("log normal \"ORUZJEEEE\"").size(), 1u);
}

// [SECTION] what the store cannot show

TEST_F(GunMenu, AStoredPositionOutOfRangeShowsTheFirstGunAndSaysSo) {
  // One value far above the range, one negative, and 20, which is just past the last position, 19.
  for (int stored : {25, -3, 20}) {
    SCOPED_TRACE(stored);
    open_menu(stored);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(stored_position(), 0);
    EXPECT_EQ(title(), game::gun_name(0));
    EXPECT_FALSE(sim.traced("log warning \"menu position " + std::to_string(stored)).empty());
    // The menu reads the store on activation, so it must be switched off before the next round can
    // activate it again.
    object("Panel_main-menu2")->set_active(false);
  }
}

TEST_F(GunMenu, AGunOrderOfTheWrongLengthFallsBackToTheFirstPositionAndTheGunStillOpens) {
  // The steps of open_menu are written out here because the gun order has to be replaced after the
  // scene has started but before the menu is activated. Five entries leave the stored position 12
  // without a gun.
  sim.run("scene main\nframes 2\nstore-int menu_pozicija 12");
  sim.world().state<game::save_load_GlobalSettings>().vr_Oruzja = {0, 1, 2, 3, 4};
  object("Panel_main-menu2")->set_active(true);
  sim.run("frames 1");
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(title(), game::gun_name(0));
  sim.run("tap btn_prev\ntap btn_prev");  // the more-weapons panel, then the last position, which has no gun
  EXPECT_EQ(position(), 0);
  sim.run("tap btn_Oruzje\nseconds 1.5");
  EXPECT_TRUE(showing("InitMain"));
  EXPECT_NE(object(std::string(game::gun_name(0))), nullptr);
}

// [SECTION] toolbar fade

TEST(GunToolbarFade, FadesFourSecondsAfterTheGunOpensAndComesBackOnATouch) {
  Sim sim;
  // Past the first gun ever opened, whose settings panel would stand over the toolbar.
  sim.run("scene main\nframes 2\nstore-int setting_set 2\nopen-gun 0");
  // The button is looked up again on every call, so no pointer is kept from one script run to the
  // next.
  auto alpha = [&] { return sim.world().find_any("btn_gun_meny_1")->get<eng::UiImage>()->color().a; };
  // Checking at 3.5 and then 4.5 seconds brackets the fade without depending on its exact frame.
  // The tap further down starts the count afresh: still opaque 3.5 seconds after it, faded after
  // 5.
  sim.run("seconds 3.5");
  EXPECT_FLOAT_EQ(alpha(), 1);
  sim.run("seconds 1");
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  sim.run("tap btn_gun_meny_4");
  EXPECT_FLOAT_EQ(alpha(), 1);
  sim.run("seconds 3.5");
  EXPECT_FLOAT_EQ(alpha(), 1);
  sim.run("seconds 1.5");
  EXPECT_FLOAT_EQ(alpha(), 0.5f);

  // A gun opened later fades on its own count again.
  sim.run("open-gun 1\nseconds 2");
  EXPECT_FLOAT_EQ(alpha(), 1);
  sim.run("seconds 2.5");
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

}  // namespace
