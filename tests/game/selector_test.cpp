// The safety and fire-mode lever as a user works it: swipes on a two- and a three-state lever, the mirror view,
// the hammer interlocks, the close-up of zoom-lock levers, and the slide stop.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/controls/SlideRelease.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/mechanisms/btn_Zoom.hpp"
#include "game/mechanisms/mirror.hpp"
#include "game/mechanisms/orozS.hpp"
#include "gun_controls_fixture.hpp"

namespace {

using game::swipeHoriz;
using game_test::Sim;

// The lever's position as one value, where the game keeps three separate flags. `none` means that
// all three are false. The order matters for reading failures, because check_rows prints the value
// as a number: 0 is safe, 1 semi, 2 full.
enum class Mode { safe, semi, full, none };

// The flags are tested in order and the first one set wins, so a state with both `locked` and
// `auto_` set reads as safe.
Mode mode_of(eng::World& w) {
  const auto& s = w.state<swipeHoriz>();
  if (s.locked) return Mode::safe;
  if (s.auto_) return Mode::semi;
  if (s.fAutob) return Mode::full;
  return Mode::none;
}

// Writes the flags directly instead of working the lever, so no sound, animation or log line comes
// from it. The gun must already be open, because the latch is set on the component of the object
// "lock". Mode::none clears all three flags.
void set_mode(Sim& sim, Mode m) {
  auto& s = sim.world().state<swipeHoriz>();
  s.locked = m == Mode::safe;
  s.auto_ = m == Mode::semi;
  s.fAutob = m == Mode::full;
  // The lever's latch as it stands after a move into that mode.
  sim.world().find("lock")->get<swipeHoriz>()->done = m == Mode::semi;
}

// Turns a table entry into a script line: "left" becomes "swipe lock left", while "tap" becomes
// "tap lock", since a tap has no direction.
std::string swipe_script(const std::string& direction) {
  return direction == "tap" ? "tap lock" : "swipe lock " + direction;
}

// [SECTION] two-state lever

struct TwoStateCase {
  std::string name;
  bool mirrored;
  std::string selector;  // extra selector fields
  std::string swipe;
  // When both this and `refused` are false, the gesture is expected to be ignored: no change of
  // mode and no sound from the lever.
  bool fires;            // the lever went from safe to fire
  bool refused;          // the refusal sound played
};

class TwoStateLever : public testing::TestWithParam<TwoStateCase> {};

// Each case gets a fresh gun that must start on safe. The checks cover both the state and what the
// user hears and sees, so a silent change of mode fails as well.
TEST_P(TwoStateLever, SwipeFromSafe) {
  const TwoStateCase c = GetParam();
  Sim sim(1920, 1080, gun_controls::gun_content({.selector = c.selector}));
  gun_controls::open_gun(sim);
  ASSERT_EQ(mode_of(sim.world()), Mode::safe);
  // Set after the gun is opened and before the swipe, so the same gesture is judged in the
  // mirrored view.
  sim.world().state<game::mirror>().mirorBool = c.mirrored;
  sim.run(swipe_script(c.swipe) + "\nseconds 0.2");

  EXPECT_EQ(mode_of(sim.world()), c.fires ? Mode::semi : Mode::safe);
  EXPECT_EQ(sim.traced("sound lock button_short").size(), c.fires ? 1u : 0u);
  // Taking the safety off plays the clip forwards from its start. Putting it on plays the same
  // clip backwards from its end, as BackAndForthWithTheLatch checks with t=1 speed=-1.
  EXPECT_EQ(sim.traced("anim lock locked_auto t=0 speed=1").size(), c.fires ? 1u : 0u);
  EXPECT_EQ(sim.traced("sound lock dry_click").size(), c.refused ? 1u : 0u);
  EXPECT_FALSE(sim.world().state<swipeHoriz>().prstDole);
}

// Mirroring swaps left and right. "vertical" makes the lever ignore sideways swipes and turns the
// vertical sense round, so up fires where down did before; "invert" on top of it makes down fire
// again.
INSTANTIATE_TEST_SUITE_P(
    Swipes, TwoStateLever,
    testing::Values(
        // Shown normally, a swipe to the right engages the safety: from safe it is refused.
        TwoStateCase{"RightShownNormally", false, "", "right", false, true},
        TwoStateCase{"LeftShownNormally", false, "", "left", true, false},
        TwoStateCase{"UpShownNormally", false, "", "up", false, true},
        TwoStateCase{"DownShownNormally", false, "", "down", true, false},
        TwoStateCase{"RightMirrored", true, "", "right", true, false},
        TwoStateCase{"LeftMirrored", true, "", "left", false, true},
        TwoStateCase{"VerticalIgnoresSideways", false, R"("vertical": true)", "left", false, false},
        TwoStateCase{"VerticalUp", false, R"("vertical": true)", "up", true, false},
        TwoStateCase{"VerticalInvertedDown", false, R"("vertical": true, "invert": true)", "down", true, false},
        TwoStateCase{"TapChangesNothing", false, "", "tap", false, false}),
    [](const auto& info) { return info.param.name; });

TEST(TwoStateLever, BackAndForthWithTheLatch) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  auto& s = sim.world().state<swipeHoriz>();
  // Off safe, then straight back inside 0.07 s: refused; once the latch has caught up, the safety goes on.
  sim.run("down lock\nmove -150 0\nup\ndown lock\nmove 150 0\nup");
  // The first swipe took the safety off and the second was refused, so the lever stays on fire and
  // exactly one dry click is heard.
  EXPECT_FALSE(s.locked);
  EXPECT_EQ(sim.traced("sound lock dry_click").size(), 1u);
  // The pause of 0.1 s outlasts the 0.07 s of the latch, so the same swipe to the right that was
  // refused before is now accepted.
  sim.run("seconds 0.1\nswipe lock right\nseconds 0.1");
  EXPECT_TRUE(s.locked);
  EXPECT_EQ(sim.traced("anim lock locked_auto t=1 speed=-1").size(), 1u);
  EXPECT_EQ(sim.traced("sound lock selector_click").size(), 1u);
}

// [SECTION] three-state lever

struct ThreeStateRow {
  std::string swipe;
  Mode from, to;
  // The log text the move must leave, compared with its exact spacing and capitals. These tell
  // apart rules that end in the same mode: from semi to safe, a swipe to the right logs "Auto" and
  // a swipe up logs "auto".
  std::string line;
  bool refused = false;
};

// Plays every row on one gun. Rows do not depend on each other, because each forces its own
// starting mode and clears the trace before it swipes; without the clearing, sounds and log lines
// of earlier rows would be counted again.
void check_rows(bool xm8, const std::vector<ThreeStateRow>& rows) {
  Sim sim(1920, 1080, gun_controls::gun_content({.selector = std::string(R"("threeStates": true, "xm8": )") +
                                                                (xm8 ? "true" : "false")}));
  gun_controls::open_gun(sim);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.swipe + " from " + std::to_string(static_cast<int>(row.from)));
    set_mode(sim, row.from);
    sim.clear_trace();
    sim.run(swipe_script(row.swipe) + "\nseconds 0.2");
    EXPECT_EQ(mode_of(sim.world()), row.to);
    // The closing quote is part of the searched text, so a longer message that merely begins with
    // this line does not match.
    EXPECT_EQ(sim.traced("log normal \"" + row.line + "\"").size(), 1u);
    EXPECT_EQ(sim.traced("sound lock dry_click").size(), row.refused ? 1u : 0u);
  }
}

// Right moves one step toward safe and left one step toward full, each refused at its end.
// Vertical swipes differ: up from full is refused instead of stepping down, and down leads to semi
// from every mode, without a refusal even when the lever is already there.
TEST(ThreeStateLever, SwipesFollowTheTable) {
  check_rows(false, {
                        {"right", Mode::safe, Mode::safe, "  locked   !! ", true},
                        {"right", Mode::semi, Mode::safe, "   Auto -  LockedOn   !! "},
                        {"right", Mode::full, Mode::semi, "  FULL Auto - Semi Auto   !! "},
                        {"left", Mode::safe, Mode::semi, "  Locked  -   Semi Auto   !! "},
                        {"left", Mode::semi, Mode::full, "  Semi Auto  -   Full Auto   !! "},
                        {"left", Mode::full, Mode::full, "        FULL AUTO   !! ", true},
                        {"up", Mode::safe, Mode::safe, "  locked   !! ", true},
                        {"up", Mode::semi, Mode::safe, "   auto -  LockedOn   !! "},
                        {"up", Mode::full, Mode::full, "  FULL Auto    !! ", true},
                        {"down", Mode::safe, Mode::semi, "  Locked  -   Semi Auto   !! "},
                        {"down", Mode::semi, Mode::semi, "  Semi Auto  -   Semi Auto   !! "},
                        {"down", Mode::full, Mode::semi, "        FULL AUTO  -  SEMI AUTO   !! "},
                    });
}

// Left and right trade places compared with the table above, and down now leads toward full. Down
// from semi logs the same text as on the other lever but ends in full, so there the mode check is
// what tells the two apart.
TEST(ThreeStateLever, Xm8SwipesAreMirrored) {
  check_rows(true, {
                       {"right", Mode::safe, Mode::semi, "  Locked  -   Semi Auto   !! "},
                       {"right", Mode::semi, Mode::full, "  Semi Auto  -   Full Auto   !! "},
                       {"right", Mode::full, Mode::full, "        FULL AUTO   !! ", true},
                       {"left", Mode::safe, Mode::safe, "  locked   !! ", true},
                       {"left", Mode::semi, Mode::safe, "   Auto -  LockedOn   !! "},
                       {"left", Mode::full, Mode::semi, "  FULL Auto - Semi Auto   !! "},
                       {"up", Mode::full, Mode::semi, "  FULL Auto - Semi Auto   !! "},
                       {"down", Mode::semi, Mode::full, "  Semi Auto  -   Semi Auto   !! "},
                       {"down", Mode::full, Mode::full, "  fAutob   !! ", true},
                   });
}

// One gesture can satisfy two direction rules, and the second rule sees the mode the first one
// left. The expected log fixes that order: had up run first, the line would read "auto" instead of
// "Auto".
TEST(ThreeStateLever, ADiagonalSwipeRunsBothRulesInOrder) {
  Sim sim(1920, 1080, gun_controls::gun_content({.selector = R"("threeStates": true)"}));
  gun_controls::open_gun(sim);
  set_mode(sim, Mode::semi);
  // (0.871, 0.491) is both a right and an up swipe: right puts the safety on, then up finds it on.
  sim.run("down lock\nmove 87 49\nup");
  EXPECT_EQ(mode_of(sim.world()), Mode::safe);
  auto lines = sim.traced("log normal");
  std::vector<std::string> lever_lines;
  // Keeps the swipe and lever messages in traced order and drops other normal log lines, which
  // would otherwise break the exact comparison.
  for (const auto& l : lines)
    if (l.find("!!") != std::string::npos || l.find("SWIPE") != std::string::npos) lever_lines.push_back(l);
  EXPECT_EQ(lever_lines, (std::vector<std::string>{"log normal \"SWIPE_RIGHT\"",
                                                   "log normal \"   Auto -  LockedOn   !! \"",
                                                   "log normal \"  locked   !! \""}));
}

// [SECTION] a lever that starts off safe, and quick changes

struct OffSafeCase {
  std::string name;
  // Appended straight after "lockFree": true, so an entry that is not empty has to begin with a
  // comma to keep the JSON valid.
  std::string selector;
  std::string swipe;  // toward safe on that lever
};

class LeverStartingOffSafe : public testing::TestWithParam<OffSafeCase> {};

// The gun opens with the safety off and no earlier move behind it. The missing dry click shows
// that the latch does not refuse this first swipe.
TEST_P(LeverStartingOffSafe, TheFirstSwipeTowardSafePutsTheSafetyOn) {
  const OffSafeCase c = GetParam();
  Sim sim(1920, 1080, gun_controls::gun_content({.selector = R"("lockFree": true)" + c.selector}));
  gun_controls::open_gun(sim);
  ASSERT_EQ(sim.world().state<swipeHoriz>().locked, false);
  sim.run(swipe_script(c.swipe) + "\nseconds 0.2");
  EXPECT_EQ(mode_of(sim.world()), Mode::safe);
  EXPECT_TRUE(sim.traced("sound lock dry_click").empty());
}

// On the xm8 lever safe lies to the left instead of the right, while up leads to safe on all three
// kinds.
INSTANTIATE_TEST_SUITE_P(
    Levers, LeverStartingOffSafe,
    testing::Values(OffSafeCase{"TwoStateRight", "", "right"}, OffSafeCase{"TwoStateUp", "", "up"},
                    OffSafeCase{"ThreeStateRight", R"(, "threeStates": true)", "right"},
                    OffSafeCase{"ThreeStateUp", R"(, "threeStates": true)", "up"},
                    OffSafeCase{"Xm8Left", R"(, "threeStates": true, "xm8": true)", "left"},
                    OffSafeCase{"Xm8Up", R"(, "threeStates": true, "xm8": true)", "up"}),
    [](const auto& info) { return info.param.name; });

/// Spaced LOCK presses from here visit safe, semi and full: the lever is not stuck.
void expect_cycle_works(Sim& sim) {
  // Lets the latch of any earlier quick press run out, so the presses below are not refused for
  // coming too soon.
  sim.run("seconds 0.3");
  std::set<Mode> seen;
  // Three modes need three presses; the fourth leaves one to spare for a lever that was between
  // modes when the cycle began.
  for (int i = 0; i < 4; ++i) {
    sim.run("tap btn_gun_meny_3\nseconds 0.2");
    seen.insert(mode_of(sim.world()));
  }
  // Comparing the whole set demands that each mode was reached and also fails if a press ended in
  // Mode::none.
  EXPECT_EQ(seen, (std::set<Mode>{Mode::safe, Mode::semi, Mode::full}));
}

TEST(ThreeStateLever, TwoQuickLockPressesDoNotLeaveItStuck) {
  // With a gap of 0 no "frames" line is added, so the second tap follows the first directly. Every
  // gap starts on a fresh gun.
  for (int gap_frames : {0, 1, 2, 3}) {
    SCOPED_TRACE(gap_frames);
    Sim sim(1920, 1080, gun_controls::gun_content({.selector = R"("threeStates": true)"}));
    gun_controls::open_gun(sim);
    sim.run("tap btn_gun_meny_3\n" + (gap_frames ? "frames " + std::to_string(gap_frames) + "\n" : std::string()) +
            "tap btn_gun_meny_3");
    expect_cycle_works(sim);
  }
}

class LeverSequences : public testing::TestWithParam<unsigned> {};

TEST_P(LeverSequences, NoSequenceOfPressesAndSwipesLeavesTheLeverStuck) {
  for (const char* selector : {"", R"("threeStates": true)", R"("threeStates": true, "xm8": true)",
                               R"("threeStates": true, "lockFree": true)"}) {
    SCOPED_TRACE(selector);
    Sim sim(1920, 1080, gun_controls::gun_content({.selector = selector}));
    gun_controls::open_gun(sim);
    // Seeded anew for each selector, so the different levers go through the same actions and
    // pauses for a given seed. The pauses last 0 to 7 frames, which puts some actions inside the
    // latch time and others after it.
    std::mt19937 random(GetParam());
    const char* actions[] = {"tap btn_gun_meny_3", "swipe lock left", "swipe lock right", "swipe lock up",
                             "swipe lock down"};
    for (int i = 0; i < 40; ++i)
      sim.run(std::string(actions[random() % 5]) + "\nframes " + std::to_string(random() % 8));
    // The two-state lever has no full mode, so expect_cycle_works cannot be used on it. Two spaced
    // presses must instead give two different modes, one of them safe.
    if (std::string(selector).empty()) {
      // A two-state lever alternates safe and fire.
      sim.run("seconds 0.3\ntap btn_gun_meny_3\nseconds 0.2");
      const Mode first = mode_of(sim.world());
      sim.run("tap btn_gun_meny_3\nseconds 0.2");
      EXPECT_NE(mode_of(sim.world()), first);
      EXPECT_TRUE(first == Mode::safe || mode_of(sim.world()) == Mode::safe);
    } else {
      expect_cycle_works(sim);
    }
  }
}

// The upper bound is excluded, so the seeds are 1 to 6. Each plays 40 random actions on each of
// the four levers.
INSTANTIATE_TEST_SUITE_P(Seeds, LeverSequences, testing::Range(1u, 7u));

// [SECTION] hammer interlocks

TEST(SelectorHammer, AnM1911LeverMovesOnlyWithTheHammerCocked) {
  // The hammer is forced down first, then cocked, on both kinds of lever. The trace is not cleared
  // in between, so the counts add up: one dry click after the swipe, two after the tap.
  for (bool three_states : {false, true}) {
    SCOPED_TRACE(three_states ? "three-state" : "two-state");
    Sim sim(1920, 1080,
            gun_controls::gun_content({.selector = three_states ? R"("threeStates": true)" : "",
                                       .trigger = R"("M1911": true, "Oroz": true)"}));
    gun_controls::open_gun(sim);
    auto& s = sim.world().state<swipeHoriz>();
    sim.world().state<game::orozS>().cocked = false;
    sim.run("swipe lock left\nseconds 0.2");
    EXPECT_TRUE(s.locked);
    EXPECT_EQ(sim.traced("sound lock dry_click").size(), 1u);
    sim.run("tap btn_gun_meny_3\nseconds 0.2");
    EXPECT_EQ(sim.traced("sound lock dry_click").size(), 2u);
    // The tap cycle of a three-state lever forces the safety off even so; the next tap finds no mode, is refused
    // and puts the lever back to safe, so that the cycle can start again once the hammer is cocked.
    EXPECT_EQ(s.locked, !three_states);
    if (three_states) {
      sim.run("tap btn_gun_meny_3\nseconds 0.2");
      EXPECT_TRUE(s.locked);
      EXPECT_EQ(sim.traced("log normal \"  ELSE   !! \"").size(), 1u);
    } else {
      EXPECT_EQ(sim.traced("log normal \" DE COCKED \"").size(), 1u);
    }
    // Both branches arrive here with the safety on, so one tap with the hammer cocked must take
    // either lever to semi.
    sim.world().state<game::orozS>().cocked = true;
    sim.run("tap btn_gun_meny_3\nseconds 0.2");
    EXPECT_FALSE(s.locked);
    EXPECT_TRUE(s.auto_);
  }
}

// With "Oroz" but without "M1911", moving the safety off leaves the cocked hammer alone; moving it
// back on lowers it.
TEST(SelectorHammer, EngagingTheSafetyLowersACockedHammer) {
  Sim sim(1920, 1080, gun_controls::gun_content({.trigger = R"("Oroz": true)"}));
  gun_controls::open_gun(sim);
  auto& hammer = sim.world().state<game::orozS>();
  hammer.cocked = true;
  sim.run("swipe lock left\nseconds 0.2");
  EXPECT_TRUE(hammer.cocked);
  sim.run("swipe lock right\nseconds 0.2");
  EXPECT_TRUE(sim.world().state<swipeHoriz>().locked);
  EXPECT_FALSE(hammer.cocked);
}

// [SECTION] close-up and slide stop

struct CloseUpCase {
  int width, height;
  // Chosen by screen shape: 1920x1080 is about 1.78 and uses "movePosOnZoom" (x = -4), while
  // 1600x1200 is 1.33, or 4:3, and uses "movePosOnZoom43" (x = -3). The camera size differs too, 2
  // against 1.6.
  float x;  // where the gun goes
  float size;
};

class SelectorCloseUp : public testing::TestWithParam<CloseUpCase> {};

// The zoom comes from the swipe alone, as the zoom button is not pressed until later. Position,
// ratio, camera size and button picture are checked together because they have to agree, or the
// next press would start from the wrong step.
TEST_P(SelectorCloseUp, TakingTheSafetyOffZoomsOntoTheLever) {
  const CloseUpCase c = GetParam();
  Sim sim(c.width, c.height,
          gun_controls::gun_content(
              {.selector = R"("zoomLock": true, "movePosOnZoom": [-4, 1, 1], "movePosOnZoom43": [-3, 1, 1])"}));
  gun_controls::open_gun(sim);
  sim.run("swipe lock left\nseconds 0.3");
  EXPECT_FLOAT_EQ(sim.object("MasterParent_drag")["world_position"][0].get<float>(), c.x);
  EXPECT_EQ(sim.world().state<game::btn_Zoom>().zoom_ratio, 2);
  EXPECT_FLOAT_EQ(sim.camera()["orthographic_size"].get<float>(), c.size);
  EXPECT_EQ(sim.object("menu_Zoom")["picture"], "scene_gun/Menu_Guns/zoom2");
  // The next press of the zoom button goes back to the whole gun, in its home place.
  sim.run("tap menu_Zoom");
  EXPECT_EQ(sim.world().state<game::btn_Zoom>().zoom_ratio, 0);
  EXPECT_FLOAT_EQ(sim.object("MasterParent_drag")["world_position"][0].get<float>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectorCloseUp,
                         testing::Values(CloseUpCase{1920, 1080, -4, 2}, CloseUpCase{1600, 1200, -3, 1.6f}));

// The finger is put down and lifted in separate runs, so the held state can be read in between.
// `prstDole` is true while the finger is down, and the sound and animation come on touch, before
// any release.
TEST(SlideRelease, TouchSoundsAndMovesTheLeverAndHoldsTheTriggers) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  auto& s = sim.world().state<game::SlideRelease>();
  sim.run("down slideRel");
  EXPECT_TRUE(s.prstDole);
  EXPECT_EQ(sim.traced("sound slideRel bolt_catch pitch=1.18").size(), 1u);
  EXPECT_EQ(sim.traced("anim slideRel slideDown").size(), 1u);
  // Released off the lever, it still lets go.
  sim.run("move 0 400\nup");
  EXPECT_FALSE(s.prstDole);
}

}  // namespace
