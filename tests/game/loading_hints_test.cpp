// The loading hints as a new player meets them: once the gun is drawn, a label on the part to touch says what to do
// next, step by step until the gun can fire; a tap puts one away; a step done a few times is not hinted again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/camera.hpp"
#include "engine/ui_layout.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

constexpr int kSafeAtStart = 4;  // Paintball_gun_1: its magazine waits half-way for a shake, its safety starts on
constexpr int kSniper = 19;

/// The hint on screen, "" for none.
std::string hint(Sim& sim) {
  // Visibility decides, not the text, so "" means that no label is shown, whatever hint_text still
  // holds.
  if (!sim.object("hint_body").value("active_in_hierarchy", false)) return "";
  return sim.object("hint_text")["text"];
}

// Sets up scene and setting only on the first call, so a second gun opens in the same world with
// the same store. The test about the settings panels avoids this helper, since it needs
// setting_set left unset.
void open(Sim& sim, int position) {
  if (sim.world().scene_name() != "main") sim.run("scene main\nstore-int setting_set 2");
  sim.run("open-gun " + std::to_string(position));
}

TEST(LoadingHints, LeadANewPlayerStepByStepToAGunThatFires) {
  Sim sim;
  open(sim, kSafeAtStart);
  sim.run("seconds 0.8");
  EXPECT_EQ(hint(sim), "") << "not before the gun is drawn";
  // 0.8 + 0.4 s: the first hint is due between 0.8 and 1.2 s after opening, so tests below wait at
  // least 1.2 s before expecting one.
  sim.run("seconds 0.4");
  EXPECT_EQ(hint(sim), "swipe the magazine in");

  sim.run("tap clip\nseconds 0.5");
  EXPECT_EQ(hint(sim), "swipe the magazine in") << "half-way in is not in yet";
  // This gun needs the shake to bring the magazine fully in; only then does the hint move on to
  // the handle.
  sim.run("shake\nseconds 0.4");
  EXPECT_EQ(hint(sim), "tap the handle to chamber");
  sim.run("tap rel_button\nseconds 0.3");
  EXPECT_EQ(hint(sim), "safety on");
  sim.run("swipe lock left\nseconds 0.3");
  EXPECT_EQ(hint(sim), "");

  sim.run("hold trigger 0.3\nseconds 0.2");
  // Matches the start of the sound's name, so any shot sound proves that the hinted steps were
  // enough to fire.
  EXPECT_FALSE(sim.traced("sound trigger shot_").empty());
  for (const char* key : {"hint_done_magazine", "hint_done_handle", "hint_done_safety"})
    EXPECT_EQ(sim.world().store().get_int(key, -1), 1) << key;
  // Reading with -1 as the default tells a key never written from a count of 0: this run had no
  // lid step.
  EXPECT_EQ(sim.world().store().get_int("hint_done_lid", -1), -1);
}

TEST(LoadingHints, TheLabelStandsBesideTheMagazineAndAboveTheHandle) {
  Sim sim;
  open(sim, kSafeAtStart);
  sim.run("seconds 1.2");
  const auto magazine = sim.object("clip")["world_position"];
  auto label = sim.object("hint_loading")["world_position"];
  // To the right of the magazine by more than 2.5 units, and level with it to within 1.5.
  EXPECT_GT(label[0].get<float>(), magazine[0].get<float>() + 2.5f);
  EXPECT_NEAR(label[1].get<float>(), magazine[1].get<float>(), 1.5f);

  // The toolbar refill brings the magazine in as well, so the next hint is the handle's and the
  // label moves there.
  sim.run("tap btn_gun_meny_4\nseconds 1.7");
  ASSERT_EQ(hint(sim), "tap the handle to chamber");
  const auto handle = sim.object("rel_button")["world_position"];
  label = sim.object("hint_loading")["world_position"];
  // Above the handle, or below it where the gun's title takes the top of the view.
  EXPECT_NEAR(label[0].get<float>(), handle[0].get<float>(), 0.5f);
  // The absolute distance accepts either side of the handle, as long as the label does not cover
  // it.
  EXPECT_GT(std::abs(label[1].get<float>() - handle[1].get<float>()), 0.5f);
  // The label's centre stays below 3.7, which leaves the top of the view to the title.
  EXPECT_LT(label[1].get<float>(), 5 - 1.3f);
}

TEST(LoadingHints, TheLabelStaysBetweenTheToolbarAndTheRightButtonsAtEveryScreenShape) {
  constexpr float kLabelHalfWidth = 2.7f;  // the label's half width, in the gun view's units
  // Height stays at 1080 while the width gives 16:9, 2:1, 4:3 and 16:10.
  for (auto [w, h] : {std::pair{1920, 1080}, {2160, 1080}, {1440, 1080}, {1728, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Sim sim(w, h);
    open(sim, 0);
    sim.run("seconds 1.5");
    ASSERT_EQ(hint(sim), "swipe the magazine in");
    const auto at = sim.object("hint_loading")["world_position"];
    const eng::Camera& camera = *sim.world().main_camera();
    // The label lives in world units and the buttons in screen pixels, so both label edges are
    // projected at the label's own depth before they are compared. One pixel of slack absorbs
    // rounding.
    const float z = at[2].get<float>();
    const float left = camera.world_to_screen({at[0].get<float>() - kLabelHalfWidth, 0, z}).x;
    const float right = camera.world_to_screen({at[0].get<float>() + kLabelHalfWidth, 0, z}).x;
    EXPECT_LE(right, eng::screen_rect(*sim.world().find("menu_Zoom"))->min.x + 1);
    EXPECT_GE(left, eng::screen_rect(*sim.world().find("btn_gun_meny_2"))->max.x - 1);
  }
}

TEST(LoadingHints, NeverShowOverTheSettingsThatGreetTheFirstGun) {
  Sim sim;
  // Opens the gun without the open() helper, so the settings come up. Three seconds is well past
  // the time a hint would normally take.
  sim.run("scene main\nframes 2\nopen-gun 0\nseconds 3");
  ASSERT_TRUE(sim.object("PanelMediaMenu")["active_in_hierarchy"]);
  EXPECT_EQ(hint(sim), "");
  sim.run("tap btn_media_close\nframes 2");
  // Closing the first panel may uncover the settings view; if it does, that too must keep the hint
  // back until it is closed.
  if (sim.object("settings_view")["active_in_hierarchy"]) {
    EXPECT_EQ(hint(sim), "");
    sim.run("tap btn_settings_close\nframes 2");
  }
  sim.run("seconds 0.3");
  ASSERT_FALSE(sim.object("settings_view")["active_in_hierarchy"]);
  ASSERT_FALSE(sim.object("PanelMediaMenu")["active_in_hierarchy"]);
  EXPECT_EQ(hint(sim), "swipe the magazine in");
}

TEST(LoadingHints, ATapPutsAHintAwayUntilItsStepIsDoneAndNeededAgain) {
  Sim sim;
  open(sim, 0);
  sim.run("seconds 1.2");
  ASSERT_EQ(hint(sim), "swipe the magazine in");
  sim.run("tap hint_loading\nseconds 1");
  EXPECT_EQ(hint(sim), "");
  // Putting the label away silences only the magazine step; once that is done the handle's hint
  // comes as usual.
  sim.run("tap clip\nseconds 0.6");
  EXPECT_EQ(hint(sim), "tap the handle to chamber");
  sim.run("swipe clip down\nseconds 0.4");
  EXPECT_EQ(hint(sim), "swipe the magazine in") << "needed again, it is given again";
}

TEST(LoadingHints, AStepDoneAFewTimesIsNotHintedAgainAcrossRuns) {
  Sim sim;
  open(sim, 0);
  // Each round brings the magazine in and takes it out again. The hint is still given when the
  // step has been done 0, 1 and 2 times, and the third time is the last.
  for (int i = 0; i < 3; ++i) {
    sim.run("seconds 1.2");
    EXPECT_EQ(hint(sim), "swipe the magazine in") << "time " << i + 1;
    sim.run("tap clip\nseconds 0.6\nswipe clip down\nseconds 0.4");
  }
  EXPECT_EQ(sim.world().store().get_int("hint_done_magazine", 0), 3);
  // With the magazine out, its own hint is used up and the handle's must not step in early.
  sim.run("seconds 1");
  EXPECT_EQ(hint(sim), "") << "the player knows the magazine by now; nothing is said out of order";

  // Another gun, another day: the count is the player's, kept in the store.
  sim.run("back\nframes 2");
  // The scene is still "main", so open() keeps the store and its count of 3.
  open(sim, 13);
  sim.run("seconds 1.2");
  EXPECT_EQ(hint(sim), "");
  // This gun's magazine goes in with a tap and a swipe up. The handle was never worked in this
  // test, so its hint is still given: each step has its own count.
  sim.run("tap clip\nseconds 0.5\nswipe clip up\nseconds 0.5");
  EXPECT_EQ(hint(sim), "tap the handle to chamber");
}

TEST(LoadingHints, TheSniperSaysItsLidIsOpen) {
  Sim sim;
  open(sim, kSniper);
  // Does the magazine and handle steps first, so that no earlier hint can stand in for the lid's.
  sim.run("seconds 1\ntap clip\nseconds 0.6\ntap rel_button\nseconds 0.6");
  EXPECT_EQ(hint(sim), "");
  sim.run("tap PanelUp\nseconds 0.3");
  EXPECT_EQ(hint(sim), "lid open");
  // The second tap on the same part shuts the lid, and opening and shutting together count as one
  // lid step.
  sim.run("tap PanelUp\nseconds 0.3");
  EXPECT_EQ(hint(sim), "");
  EXPECT_EQ(sim.world().store().get_int("hint_done_lid", 0), 1);
}

}  // namespace
