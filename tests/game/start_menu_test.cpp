// The start menu as a user meets it: the music, the adverts and the leaderboard on each showing, the flash
// option, the piano timing, the menu's buttons and the back key through every panel.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/host_activity.hpp"
#include "engine/sound_source.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/services/fake_games_services.hpp"
#include "game/shell/start_init.hpp"
#include "sim_fixture.hpp"

namespace {

using game::start_init;
using game_test::Sim;

// The settings panel takes the pointer for the first second after the start; a user's first tap comes later.
constexpr const char* kMenuReady = "scene main\nseconds 1.2";
// The first gun opened after installation brings up the settings over it; these tests have been there before.
constexpr const char* kFirstGunSeen = "store-int setting_set 2";

// Dereferences the Instance pointer kept in the world's shared state, so a scene with the menu
// must have started first; the tests here run kMenuReady before they call it.
start_init& menu(Sim& sim) { return *sim.world().state<start_init>().Instance.get(); }

// Looks the object up with find_any, which also returns inactive objects, so the music can be
// asked about whatever panel is showing. Neither the object nor its component is checked for null.
eng::SoundSource& music(Sim& sim) { return *sim.world().find_any("_init_menu")->get<eng::SoundSource>(); }

// The failed ASSERT_NE returns from this helper only, which is why it returns void; the calling
// test records the failure and carries on. The lookup must include inactive objects, or a hidden
// panel could not be switched on.
void set_active(Sim& sim, const std::string& name, bool active) {
  eng::Object* o = sim.world().find_any(name);
  ASSERT_NE(o, nullptr) << name;
  o->set_active(active);
}

// Reads the state in the hierarchy, so a panel that is switched on under a hidden parent counts as
// not showing. The flash marks are checked through their own "active" flag instead.
bool active(Sim& sim, const std::string& name) { return sim.object(name)["active_in_hierarchy"].get<bool>(); }

// Builds the whole array the settings store under "checkKontrole": 20 flags, of which index 16 is
// the music. The other 19 stay false, so storing this replaces whatever they held.
std::vector<bool> flags_with_music(bool music_on) {
  std::vector<bool> flags(20, false);
  flags[16] = music_on;
  return flags;
}

// [SECTION] music

struct MusicCase {
  const char* label;
  bool first_start;
  int stored_music;  // -1: "checkKontrole" never stored
  bool plays;
};

class MenuMusic : public testing::TestWithParam<MusicCase> {};

TEST_P(MenuMusic, PlaysOnTheFirstStartAndWhenTheSettingsWantIt) {
  const MusicCase c = GetParam();
  Sim sim;
  // Both keys have to be in the store before the scene starts, since the start decides from them
  // whether to play. Leaving out "PrviPut" is what makes a run count as the first start.
  if (!c.first_start) sim.run("store-string PrviPut no");
  if (c.stored_music >= 0) sim.world().store().set_bool_array("checkKontrole", flags_with_music(c.stored_music == 1));
  sim.run(kMenuReady);

  // The source's state and the trace are checked together: a playing source with exactly one
  // traced start also rules out music that was started twice.
  EXPECT_EQ(music(sim).is_playing(), c.plays);
  EXPECT_EQ(sim.traced("sound _init_menu music_menu").size(), c.plays ? 1u : 0u);
  if (c.first_start) {
    // The first start stored the music flag, so the settings panel shows it switched on.
    EXPECT_TRUE(sim.world().store().get_bool_array("checkKontrole", false, 20)[16]);
  }
}

// FirstStartMusicStoredOff is the telling row: a first start plays and stores the flag as on even
// though 0 was stored. On a later start a missing key counts as off, as NeverStored shows.
INSTANTIATE_TEST_SUITE_P(Starts, MenuMusic,
                         testing::Values(MusicCase{"FirstStart", true, -1, true},
                                         MusicCase{"FirstStartMusicStoredOff", true, 0, true},
                                         MusicCase{"MusicOn", false, 1, true},
                                         MusicCase{"MusicOff", false, 0, false},
                                         MusicCase{"NeverStored", false, -1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MenuMusic, SwitchedOffWhileAGunShowsStaysOffWhenTheMenuComesBack) {
  Sim sim;
  sim.run(kMenuReady);
  ASSERT_TRUE(music(sim).is_playing());
  sim.run(kFirstGunSeen);
  sim.run("open-gun 0\nseconds 1");
  // Only the store changes here and the menu is not told, so the new choice can take effect only
  // through what the menu reads when it shows again.
  sim.world().store().set_bool_array("checkKontrole", flags_with_music(false));
  sim.clear_trace();

  sim.run("back\nseconds 0.5");

  EXPECT_TRUE(active(sim, "Panel_main-menu1"));
  EXPECT_FALSE(music(sim).is_playing());
  EXPECT_TRUE(sim.traced("sound _init_menu music_menu").empty());
}

// init_obj_after_settings reads the stored flag afresh on each call and brings the source into
// line with it, so the store must be written before the call. Both directions are tried on one
// running menu.
TEST(MenuMusic, TheSettingsPanelsAnswerStopsAndRestartsIt) {
  Sim sim;
  sim.run(kMenuReady);
  sim.world().store().set_bool_array("checkKontrole", flags_with_music(false));
  menu(sim).init_obj_after_settings();
  EXPECT_FALSE(music(sim).is_playing());
  sim.world().store().set_bool_array("checkKontrole", flags_with_music(true));
  menu(sim).init_obj_after_settings();
  EXPECT_TRUE(music(sim).is_playing());
}

// [SECTION] each showing: interstitial, banner, leaderboard, rounds total

TEST(MenuShowing, EveryThirdReturnFromAGunAsksForAnInterstitial) {
  Sim sim;
  sim.run(kMenuReady);
  sim.run(kFirstGunSeen);
  std::vector<std::size_t> adverts;
  for (int i = 0; i < 6; ++i) {
    sim.run("open-gun 0\nseconds 0.7");
    // Cleared after the gun has opened, so that the counts below cover the return alone and not
    // the opening.
    sim.clear_trace();
    sim.run("back\nframes 2");
    adverts.push_back(sim.traced("host Zuvovod_Reklame").size());
    EXPECT_EQ(sim.traced("host ShowBanner").size(), 1u) << "return " << i + 1;
  }
  // One entry per return: with six returns the requests fall on the third and the sixth, which
  // shows that the count starts over after an advert. The banner is asked for on all six.
  EXPECT_EQ(adverts, (std::vector<std::size_t>{0, 0, 1, 0, 0, 1}));
}

// Switching Init1 off and on gives a fresh showing without a gun. Four of them go past the third,
// where returns from a gun would have brought an interstitial, yet only the banner and the video
// reward question reach the host.
TEST(MenuShowing, NoInterstitialBeforeAGunHasBeenOpened) {
  Sim sim;
  sim.run(kMenuReady);
  sim.clear_trace();
  for (int i = 0; i < 4; ++i) {
    set_active(sim, "Init1", false);
    set_active(sim, "Init1", true);
  }
  EXPECT_TRUE(sim.traced("host Zuvovod_Reklame").empty());
  EXPECT_EQ(sim.traced("host ShowBanner").size(), 4u);
  EXPECT_EQ(sim.traced("host ImaLiVideoReward").size(), 4u);
}

TEST(MenuShowing, ReportsAndStoresTheRoundsTotal) {
  Sim sim;
  auto services = std::make_shared<game::FakeGamesServices>();
  // The fake must be in place before the scene starts, because the first showing already reports
  // the total.
  sim.world().provide<game::GamesServices>(services);
  sim.run("store-int ukupno_metaka 41");
  sim.run(kMenuReady);
  EXPECT_EQ(services->scores["CgkIzentrovaEAIQAQ"], 41);

  // Rounds fired in the gun scene: the next showing reports and stores the new total.
  sim.world().state<game::_initScript_globalVar>().ukupno_metaka = 57;
  // With the key gone, the 57 read back at the end can only have been written by the next showing;
  // otherwise the default of -1 would come back. It also shows that the total is taken from the
  // shared state and not from the store.
  sim.world().store().delete_key("ukupno_metaka");
  set_active(sim, "Init1", false);
  set_active(sim, "Init1", true);
  EXPECT_EQ(services->scores["CgkIzentrovaEAIQAQ"], 57);
  EXPECT_EQ(sim.world().store().get_int("ukupno_metaka", -1), 57);
}

TEST(MenuShowing, TheSignInCaptionNamesASignedInUser) {
  Sim sim;
  auto services = std::make_shared<game::FakeGamesServices>();
  services->allow_sign_in("Ana");
  // Signing in comes before the scene starts, so the caption has to pick up an existing sign-in
  // and not the result of a tap.
  services->sign_in(nullptr);
  sim.world().provide<game::GamesServices>(services);
  sim.run("scene main\nframes 1");
  EXPECT_EQ(sim.object("txt_GPlogin")["text"], "Ana SIGN OUT");
}

// [SECTION] flash option

struct FlashCase {
  const char* label;
  bool permission;
  int stored;
  int stored_after;
  bool marks_after;
  bool asks_for_permission;
};

class FlashOption : public testing::TestWithParam<FlashCase> {};

TEST_P(FlashOption, TapTogglesTheFlashOrAsksForThePermission) {
  const FlashCase c = GetParam();
  Sim sim;
  // The reply is set before the start because the menu asks for the permission during its first
  // second and keeps the answer in hasCameraPremission.
  sim.run(std::string("host-reply HasCameraaPremission ") + (c.permission ? "true" : "false"));
  sim.run(kMenuReady);
  // Stored after the menu is ready, since the check in the first second rewrites this key: without
  // the permission a stored 1 would already have become 0 before the tap.
  sim.run("store-int FlashUkljucen " + std::to_string(c.stored));
  sim.clear_trace();

  sim.run("tap btn_flash");

  EXPECT_EQ(sim.world().store().get_int("FlashUkljucen", -1), c.stored_after);
  EXPECT_EQ(sim.object("check1")["active"], c.marks_after);
  EXPECT_EQ(sim.object("check2")["active"], c.marks_after);
  EXPECT_EQ(sim.traced("host RequestCameraPremission").size(), c.asks_for_permission ? 1u : 0u);
  if (c.permission) {
    EXPECT_EQ(menu(sim).FlashTurnedOn, c.stored_after);
  }
}

// OtherValueGoesOn shows that a tap does not simply test for non-zero: a stored 5 is treated as
// off and becomes 1. Without the permission the stored value stays at 0 and the host is asked
// once.
INSTANTIATE_TEST_SUITE_P(Taps, FlashOption,
                         testing::Values(FlashCase{"OnGoesOff", true, 1, 0, false, false},
                                         FlashCase{"OffGoesOn", true, 0, 1, true, false},
                                         FlashCase{"OtherValueGoesOn", true, 5, 1, true, false},
                                         FlashCase{"NoPermissionAsks", false, 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Without the permission the check does more than hide the marks: it also overwrites the stored 1
// with 0, so the earlier choice is lost. Each pass builds its own Sim so that no store carries
// over.
TEST(FlashOption, TheFirstSecondsCheckShowsTheStoredChoiceOnlyWithThePermission) {
  for (bool permission : {true, false}) {
    SCOPED_TRACE(permission ? "with permission" : "without");
    Sim sim;
    sim.run(std::string("host-reply HasCameraaPremission ") + (permission ? "true" : "false"));
    sim.run("store-int FlashUkljucen 1");
    sim.run(kMenuReady);
    EXPECT_EQ(sim.world().state<start_init>().hasCameraPremission, permission);
    EXPECT_EQ(sim.object("check1")["active"], permission);
    EXPECT_EQ(menu(sim).FlashTurnedOn, permission ? 1 : 0);
    EXPECT_EQ(sim.world().store().get_int("FlashUkljucen", -1), permission ? 1 : 0);
  }
}

// The user's answer does not come back from the request itself. It arrives later as a message to
// _podaci_DD with the text "True", and that message both records the permission and turns the
// flash on.
TEST(FlashOption, AGrantedPermissionTurnsTheFlashOn) {
  Sim sim;
  sim.run(kMenuReady);
  sim.run("tap btn_flash\nanswer _podaci_DD GivePremissionToCameraFromAS True\nframes 1");
  EXPECT_TRUE(sim.world().state<start_init>().hasCameraPremission);
  EXPECT_EQ(menu(sim).FlashTurnedOn, 1);
  EXPECT_TRUE(sim.object("check1")["active"].get<bool>());
}

/// A host whose permission request fails, as a broken bridge would.
class FailingPermissionHost final : public eng::HostActivity {
 public:
  // Throws for the permission request alone; other calls are accepted and ignored, so the error in
  // the log can have only one source.
  void call(std::string_view method, std::optional<std::string_view>) override {
    if (method == "RequestCameraPremission") throw std::runtime_error("no activity");
  }
  bool call_bool(std::string_view) override { return false; }
};

TEST(FlashOption, AFailedPermissionRequestIsLoggedAndCountsAsARefusal) {
  Sim sim;
  sim.run(kMenuReady);
  // The host is swapped once the menu is ready, so the start itself runs with the usual host. The
  // permission flag is then cleared by hand, which makes the tap take the path that asks.
  sim.world().set_host(std::make_unique<FailingPermissionHost>());
  sim.world().state<start_init>().hasCameraPremission = false;
  sim.run("tap btn_flash");
  EXPECT_FALSE(sim.world().state<start_init>().hasCameraPremission);
  EXPECT_EQ(sim.traced("log error \"RequestCameraPremission failed: no activity\"").size(), 1u);
}

// [SECTION] piano timing

class PianoTiming : public testing::Test {
 protected:
  // The member sim is already built when this body runs, although it is declared further down. The
  // panel has to be replaced after the menu is ready, because only then is there an Instance to
  // hold it; the trace is cleared last so that tests can compare all host calls.
  PianoTiming() {
    sim.run(kMenuReady);
    // The piano board is a panel of its own; here an empty stand-in is enough to be opened and closed.
    eng::Object* panel = sim.world().create_object("piano_board", sim.world().find("Canvas"));
    panel->set_active(false);
    menu(sim).PanelPiano = panel;
    sim.clear_trace();
  }
  // Relies on find passing over inactive objects; find_any would report the board even while it is
  // closed.
  bool piano_showing() { return sim.world().find("piano_board") != nullptr; }
  Sim sim;
};

// The seconds are counted at the opening and then once a second, so 2.5 seconds give counts at 0,
// 1 and 2 and report 3, while 0.5 seconds report 1.
TEST_F(PianoTiming, EverySecondVisitAsksForAnAdvertAndEachReportsItsSeconds) {
  sim.run("tap btn_piano");
  EXPECT_TRUE(piano_showing());
  EXPECT_EQ(sim.traced("host callFlurry_single"), std::vector<std::string>{"host callFlurry_single \"PianoClick\""});
  sim.run("seconds 2.5\nback");
  EXPECT_FALSE(piano_showing());
  EXPECT_TRUE(sim.traced("host show_custom_exit").empty());
  EXPECT_TRUE(sim.traced("host Zuvovod_Reklame").empty());
  // The space at the end of the prefix keeps the callFlurry_single lines out, so only the report
  // of the seconds is compared.
  EXPECT_EQ(sim.traced("host callFlurry "), std::vector<std::string>{"host callFlurry \"PianoSes***3\""});

  // At once again: the last visit's count ended with it, so this one is counted alone.
  sim.clear_trace();
  sim.run("tap btn_piano\nseconds 0.5");
  menu(sim).ClosePiano();  // what the panel's own close button does
  EXPECT_FALSE(piano_showing());
  // The bare prefix takes in all host calls since the clear, so this also fixes their order: the
  // click, the advert, its own report, then the seconds.
  EXPECT_EQ(sim.traced("host"), (std::vector<std::string>{"host callFlurry_single \"PianoClick\"",
                                                           "host Zuvovod_Reklame \"\"",
                                                           "host callFlurry_single \"PianoAdv\"",
                                                           "host callFlurry \"PianoSes***1\""}));
  EXPECT_EQ(menu(sim).Counter, 0);
  EXPECT_EQ(menu(sim).pianoSecs, 0);
}

// Each Brojac call starts a counter of its own and counts as a visit. Two counters at 0, 1 and 2
// seconds make 6, and the single PozReklamu already asks for the advert because two visits were
// counted.
TEST_F(PianoTiming, OpeningTwiceWithoutClosingCountsTwiceAsFast) {
  menu(sim).Brojac();
  menu(sim).Brojac();
  sim.run("seconds 2.5");
  menu(sim).PozReklamu();
  EXPECT_EQ(sim.traced("host callFlurry "), std::vector<std::string>{"host callFlurry \"PianoSes***6\""});
  EXPECT_EQ(sim.traced("host callFlurry_single \"PianoAdv\"").size(), 1u);
}

// [SECTION] menu buttons

struct ButtonCase {
  const char* control;
  const char* traced;      // a trace line the tap leaves, or ""
  const char* opens;       // a panel the tap shows, or ""
  const char* sound;
};

class MenuButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(MenuButtons, EachControlDoesItsAction) {
  const ButtonCase c = GetParam();
  Sim sim;
  sim.run(kMenuReady);
  sim.clear_trace();

  sim.run(std::string("tap ") + c.control);

  // Every row expects its sound exactly once as a one-shot, so a control wired to its action twice
  // would fail here.
  EXPECT_EQ(sim.traced(std::string("sound _init_menu ") + c.sound + " oneshot").size(), 1u);
  // Tests the first character, so an unused column must be an empty string and not a null pointer.
  if (*c.traced) {
    EXPECT_EQ(sim.traced(c.traced).size(), 1u) << c.traced;
  }
  if (*c.opens) {
    EXPECT_TRUE(active(sim, c.opens)) << c.opens;
  }
}

// The leaderboard and sign-in rows look for log lines because no fake services are provided in
// this test. The control's name doubles as the test's name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, MenuButtons,
    testing::Values(ButtonCase{"btn_play", "", "Panel_main-menu2", "button_long"},
                    ButtonCase{"btn_info", "", "PanelINFO", "button_short"},
                    ButtonCase{"btn_exit", "", "PanelEXIT", "button_short"},
                    ButtonCase{"btn_rate", "host Rate \"\"", "", "button_short"},
                    ButtonCase{"btn_share", "host Share \"\"", "", "button_short"},
                    ButtonCase{"btn_more", "host More \"\"", "", "button_short"},
                    ButtonCase{"btn_privacy", "url \"https://www.zentrova.com/privacy-policy/\"", "", "button_short"},
                    ButtonCase{"btn_leaderboard", "log normal \"gps_showLeaderboard\"", "", "button_short"},
                    ButtonCase{"btn_GPlogin", "log normal \"gps_login_logoff: signing in\"", "", "button_short"}),
    [](const auto& info) { return std::string(info.param.control); });

// The "no" answer is tried before "yes" so that ended() can be seen still false after the dialog
// has been opened and closed once. "Yes" has to come last, as it ends the world.
TEST(MenuButtons, TheInfoAndExitPanelsCloseAndYesEndsTheApp) {
  Sim sim;
  sim.run(kMenuReady);
  sim.run("tap btn_info\ntap btn_info_close");
  EXPECT_FALSE(active(sim, "PanelINFO"));
  sim.run("tap btn_exit\ntap btn_exit_no");
  EXPECT_FALSE(active(sim, "PanelEXIT"));
  EXPECT_FALSE(sim.world().ended());
  sim.run("tap btn_exit\ntap btn_exit_yes");
  EXPECT_TRUE(sim.world().ended());
}

TEST(MenuButtons, TheLeaderboardShownIsTheScenesOne) {
  Sim sim;
  auto services = std::make_shared<game::FakeGamesServices>();
  sim.world().provide<game::GamesServices>(services);
  sim.run(kMenuReady);
  sim.run("tap btn_leaderboard");
  // Only the last call is compared, since the start makes calls of its own, such as reporting the
  // score.
  EXPECT_EQ(services->calls.back(), "show_leaderboard CgkIzentrovaEAIQAQ");
}

// The address is built from privacy_policy_host with "privacy-policy/" added, so the host value
// must end in a slash. Plain http passes; the file and intent addresses each leave one logged
// error and no "url" line, whether they come straight through Otvori_URL or through
// OpenPrivacyPolicy.
TEST(MenuButtons, OnlyWebAddressesAreOpened) {
  Sim sim;
  sim.run(kMenuReady);
  menu(sim).privacy_policy_host = "http://example.org/";
  sim.clear_trace();
  sim.run("tap btn_privacy");
  EXPECT_EQ(sim.traced("url"), std::vector<std::string>{"url \"http://example.org/privacy-policy/\""});

  sim.clear_trace();
  menu(sim).Otvori_URL("file:///etc/passwd");
  menu(sim).privacy_policy_host = "intent://store";
  menu(sim).OpenPrivacyPolicy();
  EXPECT_TRUE(sim.traced("url").empty());
  EXPECT_EQ(sim.traced("log error").size(), 2u);
}

// [SECTION] back key

struct BackCase {
  const char* label;
  std::vector<std::string> open;
  std::vector<std::string> closed_after;
  std::vector<std::string> open_after;
  bool exit_dialog;
  bool banner;
};

class BackKey : public testing::TestWithParam<BackCase> {};

TEST_P(BackKey, ClosesPanelsInOrderAndFinallyAsksToExit) {
  const BackCase c = GetParam();
  Sim sim;
  sim.run(kMenuReady);
  // Panels are switched on directly and not through their buttons, so any combination can be set
  // up, even one that taps would not reach.
  for (const auto& name : c.open) set_active(sim, name, true);
  sim.clear_trace();

  sim.run("back\nseconds 0.3");

  for (const auto& name : c.closed_after) EXPECT_FALSE(active(sim, name)) << name;
  for (const auto& name : c.open_after) EXPECT_TRUE(active(sim, name)) << name;
  EXPECT_EQ(sim.traced("host show_custom_exit \"str\"").size(), c.exit_dialog ? 1u : 0u);
  // The button sound goes with the exit question only; a press that merely closes panels is
  // expected to be silent.
  EXPECT_EQ(sim.traced("sound _init_menu button_short").size(), c.exit_dialog ? 1u : 0u);
  EXPECT_EQ(sim.traced("host ShowBanner").size(), c.banner ? 1u : 0u);
  EXPECT_TRUE(active(sim, "Panel_main-menu1"));
}

// One press does not always close one panel. Info and exit go together, and the exit panel takes
// the settings with it, but the media and info panels close alone and leave what is beneath them.
// The banner comes back in exactly the two rows where GlobalSetting closes.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKey,
    testing::Values(
        BackCase{"BareMenu", {}, {"PanelEXIT"}, {}, true, false},
        BackCase{"InfoAndExit", {"PanelINFO", "PanelEXIT"}, {"PanelINFO", "PanelEXIT"}, {}, false, false},
        BackCase{"InfoOverGunMenu", {"Panel_main-menu2", "PanelINFO"}, {"PanelINFO"}, {"Panel_main-menu2"}, false,
                 false},
        BackCase{"ExitOverSettings", {"GlobalSetting", "PanelEXIT"}, {"PanelEXIT", "GlobalSetting"}, {}, false, true},
        BackCase{"MediaOverSettings", {"GlobalSetting", "PanelMediaMenu"}, {"PanelMediaMenu"}, {"GlobalSetting"},
                 false, false},
        BackCase{"Settings", {"GlobalSetting"}, {"GlobalSetting"}, {}, false, true},
        BackCase{"GunMenu", {"Panel_main-menu2"}, {"Panel_main-menu2"}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// With a host the question goes out as show_custom_exit and PanelEXIT stays closed; here the menu
// has to open its own panel. The second press then closes that panel again and does not count as a
// yes.
TEST(BackKey, WithoutAHostTheMenusOwnExitPanelAsks) {
  Sim sim;
  sim.run(kMenuReady);
  sim.world().set_host(std::make_unique<eng::NoHostActivity>());
  sim.run("back");
  EXPECT_TRUE(active(sim, "PanelEXIT"));
  sim.run("back");
  EXPECT_FALSE(active(sim, "PanelEXIT"));
}

TEST(BackKey, FromAGunItLandsOnTheGunMenuAndGoesNoFurther) {
  Sim sim;
  sim.run(kMenuReady);
  sim.run(kFirstGunSeen);
  sim.run("open-gun 3\nseconds 1");
  sim.clear_trace();
  sim.run("back\nseconds 0.5");
  EXPECT_TRUE(active(sim, "Panel_main-menu2"));
  EXPECT_FALSE(active(sim, "InitMain"));
  EXPECT_TRUE(sim.traced("host show_custom_exit").empty());

  // Of these two presses the first closes the gun menu and the second asks to exit. The trace was
  // last cleared before the press that left the gun, so the single request below covers all three
  // presses.
  sim.run("back\nseconds 0.5\nback");
  EXPECT_FALSE(active(sim, "Panel_main-menu2"));
  EXPECT_EQ(sim.traced("host show_custom_exit \"str\"").size(), 1u);
}

}  // namespace
