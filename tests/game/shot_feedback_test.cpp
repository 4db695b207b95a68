// Each shot's device feedback and the rounds total, the camera-permission answer, the games-services caption.
#include <gtest/gtest.h>

#include "engine/ui_image.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/services/fake_games_services.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "game/shell/start_init.hpp"
#include "sim_fixture.hpp"

namespace {

using game::_initScript_globalVar;
using game_test::Sim;

// The settings a shot finds and the host calls it must make, in order; an empty list means that no
// call at all is allowed.
struct FeedbackCase {
  bool vibration;
  int flash_turned_on;
  std::vector<std::string> host_calls;
};

class ShotFeedback : public testing::TestWithParam<FeedbackCase> {};

// Calls the shot's effect method directly, with no gun open, so that the host calls and the count
// come from this one call.
TEST_P(ShotFeedback, AsksForVibrationAndFlashAsWantedAndCountsTheRound) {
  const FeedbackCase c = GetParam();
  Sim sim;
  // The total is stored before the scene starts so that the start loads it; one shot then makes 41
  // into 42.
  sim.run("store-int ukupno_metaka 41\nscene main\nframes 1");
  eng::World& world = sim.world();
  std::vector<bool> flags(20, false);
  flags[0] = c.vibration;
  // Sets the flags in memory, where the shot looks for them, so no panel has to be opened or
  // closed.
  world.state<game::save_load_GlobalSettings>().checkKontrole_b = flags;
  world.state<game::start_init>().Instance.get()->FlashTurnedOn = c.flash_turned_on;
  // Any host call made during the start would otherwise match the "host " prefix below and spoil
  // the exact comparison.
  sim.clear_trace();

  _initScript_globalVar::a_PucajnEfekti(world);

  std::vector<std::string> calls = sim.traced("host ");
  EXPECT_EQ(calls, c.host_calls);
  EXPECT_EQ(world.state<_initScript_globalVar>().ukupno_metaka, 42);
  // Stored at once, so that a pause or quit in the gun scene saves it.
  EXPECT_EQ(world.store().get_int("ukupno_metaka", 0), 42);
}

// The flash is asked for at the value 1 but not at 0 or 2, so it is not a plain non-zero test.
// With both wanted, vibration comes first.
INSTANTIATE_TEST_SUITE_P(Settings, ShotFeedback,
                         testing::Values(FeedbackCase{false, 0, {}},
                                         FeedbackCase{true, 0, {"host Vibrate \"\""}},
                                         FeedbackCase{false, 1, {"host Flash \"\""}},
                                         FeedbackCase{true, 1, {"host Vibrate \"\"", "host Flash \"\""}},
                                         FeedbackCase{true, 2, {"host Vibrate \"\""}}));

// The store is fresh, with no flags in it, and one frame has run. A shot must then cope without
// asking for vibration.
TEST(ShotFeedback, BeforeTheSettingsPanelLoadedItsFlagsThereIsNoVibration) {
  Sim sim;
  sim.run("scene main\nframes 1");
  _initScript_globalVar::a_PucajnEfekti(sim.world());
  EXPECT_TRUE(sim.traced("host Vibrate").empty());
}

struct PermissionCase {
  const char* answer;
  bool permission_after;
  int flash_stored;  // -1: not written
};

class CameraPermissionAnswer : public testing::TestWithParam<PermissionCase> {};

// The permission starts as true, so a refusal shows as a change to false and an unknown answer
// shows as no change.
TEST_P(CameraPermissionAnswer, TurnsTheFlashOnOnlyWhenGranted) {
  const PermissionCase c = GetParam();
  Sim sim;
  sim.run("scene main\nframes 1");
  sim.world().state<game::start_init>().hasCameraPremission = true;
  sim.run(std::string("answer _podaci_DD GivePremissionToCameraFromAS ") + c.answer + "\nframes 1");
  EXPECT_EQ(sim.world().state<game::start_init>().hasCameraPremission, c.permission_after);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(sim.world().store().get_int("FlashUkljucen", -1), c.flash_stored);
  EXPECT_EQ(sim.object("check1")["active"], c.flash_stored == 1);
  if (c.flash_stored == 1) {
    EXPECT_EQ(sim.world().state<game::start_init>().Instance.get()->FlashTurnedOn, 1);
  }
}

// Upper and lower case spellings count alike for both answers. "maybe" is neither, so it leaves
// the permission true and the flash unwritten.
INSTANTIATE_TEST_SUITE_P(Answers, CameraPermissionAnswer,
                         testing::Values(PermissionCase{"true", true, 1}, PermissionCase{"TRUE", true, 1},
                                         PermissionCase{"FALSE", false, -1}, PermissionCase{"False", false, -1},
                                         PermissionCase{"maybe", true, -1}));

TEST(GamesServicesCaption, ASignedInUserSeesNameAndSignOutThenTheirPicture) {
  Sim sim;
  auto services = std::make_shared<game::FakeGamesServices>();
  services->allow_sign_in("Ana");
  // Provided before the scene starts, because the start menu already calls the service as it
  // shows.
  sim.world().provide<game::GamesServices>(services);
  sim.run("scene main\nseconds 1.1");
  EXPECT_EQ(sim.object("txt_GPlogin")["text"], "Ana SIGN OUT");
  // The start menu reports the rounds total as it shows, before the sign-in of the first second.
  EXPECT_EQ(services->calls,
            (std::vector<std::string>{"activate", "report_score CgkIzentrovaEAIQAQ 0", "sign_in"}));

  auto picture = std::make_shared<eng::Sprite>();
  picture->name = "avatar";
  // The picture arrives after the sign-in, so the button has to pick it up later; 0.6 s must be
  // enough for that.
  services->set_picture(picture);
  sim.run("seconds 0.6");
  EXPECT_EQ(sim.object("btn_GPlogin")["picture"], "avatar");

  sim.run("tap btn_GPlogin");
  EXPECT_EQ(sim.object("txt_GPlogin")["text"], "SIGN IN");
}

// Remembers the image from the first frame and compares it 12 s later. The empty trace also rules
// out a change that was undone in between.
TEST(GamesServicesCaption, WithoutAPictureTheButtonKeepsItsImage) {
  Sim sim;
  auto services = std::make_shared<game::FakeGamesServices>();
  services->allow_sign_in("Ana");
  sim.world().provide<game::GamesServices>(services);
  sim.run("scene main\nframes 1");
  const auto image = sim.object("btn_GPlogin")["picture"];
  sim.run("seconds 12");
  EXPECT_EQ(sim.object("btn_GPlogin")["picture"], image);
  EXPECT_TRUE(sim.traced("sprite btn_GPlogin").empty());
}

// No service is provided here, and the check comes after the first second, when a sign-in would
// have been made.
TEST(GamesServicesCaption, TheDesktopIsNeverSignedIn) {
  Sim sim;
  sim.run("scene main\nseconds 1.1");
  EXPECT_EQ(sim.object("txt_GPlogin")["text"], "SIGN IN");
}

TEST(FirstGun, OpensTheSettingsAndMediaPanelsOnce) {
  Sim sim;
  // Waiting 1.5 s lets the settings panel's quiet start-up activity end, so finding it active
  // below is the first gun's doing.
  sim.run("store-int setting_set 1\nscene main\nseconds 1.5\nopen-gun 0\nseconds 1");
  EXPECT_EQ(sim.object("GlobalSetting")["active"], true);
  EXPECT_EQ(sim.object("PanelMediaMenu")["active"], true);
  EXPECT_EQ(sim.world().store().get_int("setting_set", 0), 2);
  sim.run("back\nback\nback\nopen-gun 1\nseconds 1");
  // The trace has not been cleared since the start, so one line in all means that the second gun
  // did not open the panels again.
  EXPECT_EQ(sim.traced("log normal \"ukljuciSettings\"").size(), 1u);
  EXPECT_EQ(sim.object("GlobalSetting")["active"], false);
}

}  // namespace
