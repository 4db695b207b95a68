// The loader as a user meets it: the bar that fills in a fixed number of frames, the host's continue step or the
// continue button, "main" built behind the bar and switched in only on the answer or the button, answers that come
// twice, and the splash's logo, start-menu holder and back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui_image.hpp"
#include "game/shell/LevelAsyncLoading.hpp"
#include "game/shell/thegame.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

/// The bar's fill; it keeps its last value once the loading display is hidden.
float bar(Sim& sim) {
  // Looked up with find_any because the bar is also read after its display is hidden. -1 is no
  // fill a case expects, so a missing bar fails the comparison.
  eng::Object* fill = sim.world().find_any("bar_fill");
  return fill ? fill->get<eng::UiImage>()->fill_amount() : -1.f;
}

// Call it only while the loader scene is in: the object goes when "main" is switched in, and the
// result is dereferenced unchecked.
game::LevelAsyncLoading& loader(Sim& sim) { return *sim.world().find("_loader")->get<game::LevelAsyncLoading>(); }

// Asks for the state through all parents, so an active object under a hidden parent counts as not
// showing.
bool showing(Sim& sim, const std::string& name) { return sim.object(name).value("active_in_hierarchy", false); }

// [SECTION] the bar

struct BarCase {
  // Frames run after boot.
  int frames;
  float fill;
};

class LoaderBar : public testing::TestWithParam<BarCase> {};

TEST_P(LoaderBar, FillsOnePercentAFrameAndStopsShortOfFull) {
  Sim sim;
  sim.run("boot\nframes " + std::to_string(GetParam().frames));
  EXPECT_FLOAT_EQ(bar(sim), GetParam().fill);
}

// The fill is (frames + 1) hundredths, held at 0.99: 1 frame gives 0.02, 97 give 0.98, 98 give
// 0.99. At 400 the display has long been hidden and the bar still reads 0.99.
INSTANTIATE_TEST_SUITE_P(Frames, LoaderBar,
                         testing::Values(BarCase{1, 0.02f}, BarCase{97, 0.98f}, BarCase{98, 0.99f},
                                         BarCase{400, 0.99f}));

// [SECTION] with a host

TEST(LoaderWithHost, BuildsMainBehindTheBarAndAsksForTheContinueStepOnceTheFrameAfterItIsFull) {
  Sim sim;
  sim.run("boot\nframes 1");
  EXPECT_EQ(sim.traced("host HideBanner").size(), 1u);
  sim.run("frames 1");
  // Stops the test before the next lines use the pointer.
  ASSERT_NE(loader(sim).async, nullptr);
  EXPECT_TRUE(loader(sim).async->ready()) << "main is built while the bar runs";
  // Ready but not switched: the built scene has to wait for the answer or the button.
  EXPECT_FALSE(loader(sim).async->switched());

  sim.run("frames 97");  // the bar is full; the next frame starts the check, which waits one frame
  EXPECT_TRUE(sim.traced("host prikaziContinue").empty());
  EXPECT_TRUE(showing(sim, "loading"));
  // Frame 1 + 1 + 97 + 1 = 100 after boot is the one that asks the host, which is why the tests
  // below start from "frames 100".
  sim.run("frames 1");
  // Compares the whole list, which fixes the argument as well as the number of calls.
  EXPECT_EQ(sim.traced("host prikaziContinue"), std::vector<std::string>{"host prikaziContinue \"\""});
  EXPECT_FALSE(showing(sim, "loading"));
  EXPECT_FALSE(showing(sim, "btn_continue")) << "the host shows its own continue step";

  // Just short of the five seconds after which the button would appear.
  sim.run("seconds 4.9");
  EXPECT_EQ(sim.world().scene_name(), "loader");
  EXPECT_FALSE(showing(sim, "btn_continue"));
  EXPECT_EQ(sim.traced("host prikaziContinue").size(), 1u);
  EXPECT_FLOAT_EQ(bar(sim), 0.99f);
}

TEST(LoaderWithHost, AHostThatNeverAnswersGetsTheContinueButtonAfterFiveSeconds) {
  Sim sim;
  sim.run("boot\nframes 100");
  ASSERT_EQ(sim.traced("host prikaziContinue").size(), 1u);
  // 4.9 s and then 0.2 s more bracket the five-second limit without depending on the exact frame.
  sim.run("seconds 4.9");
  EXPECT_FALSE(showing(sim, "btn_continue"));
  sim.run("seconds 0.2");
  EXPECT_TRUE(showing(sim, "btn_continue"));
  EXPECT_EQ(sim.world().scene_name(), "loader");
  // The extra frame lets the start menu come up in the new scene.
  sim.run("tap btn_continue\nframes 1");
  EXPECT_EQ(sim.world().scene_name(), "main");
  EXPECT_TRUE(showing(sim, "_init_menu"));
  EXPECT_EQ(sim.traced("host prikaziContinue").size(), 1u) << "the host is not asked again";
}

TEST(LoaderWithHost, ALateAnswerStillSwitchesInOnce) {
  Sim sim;
  // Six seconds put the button up first, so the answer arrives when both ways on are open.
  sim.run("boot\nframes 100\nseconds 6");
  ASSERT_TRUE(showing(sim, "btn_continue"));
  sim.run("answer _loader nastaviContinueIzAS\nseconds 0.2");
  EXPECT_EQ(sim.world().scene_name(), "main");
  // The trace is not cleared in this test, so the count below covers both answers.
  sim.run("answer * nastaviContinueIzAS\nseconds 1");
  EXPECT_EQ(sim.traced("sound _init_menu music_menu").size(), 1u) << "the start menu is built once";
}

TEST(LoaderWithHost, TheAnswerSwitchesMainInAfterATenthOfASecond) {
  Sim sim;
  // The word after the method is an argument, and it must not change the outcome. At 60 frames a
  // second six frames are exactly 0.1 s, which is not enough yet; the seventh switches.
  sim.run("boot\nframes 100\nanswer _loader nastaviContinueIzAS anything\nframes 6");
  EXPECT_EQ(sim.world().scene_name(), "loader") << "not before 0.1 s";
  sim.run("frames 1");
  EXPECT_EQ(sim.world().scene_name(), "main");
  EXPECT_TRUE(showing(sim, "_init_menu"));
  // The loader object goes with its scene.
  EXPECT_EQ(sim.object("_loader"), nullptr);
}

TEST(LoaderWithHost, AnswersThatComeTwiceSwitchInOnceAndALateOneIsDroppedWithALogLine) {
  Sim sim;
  // The second answer comes two frames after the first, inside the tenth of a second before the
  // switch, so the loader is still there to receive it.
  sim.run("boot\nframes 100\nanswer * nastaviContinueIzAS\nframes 2\nanswer _loader nastaviContinueIzAS\nseconds 1");
  ASSERT_EQ(sim.world().scene_name(), "main");
  const auto music = sim.traced("sound _init_menu music_menu").size();
  EXPECT_EQ(music, 1u);

  sim.clear_trace();
  sim.run("answer _loader nastaviContinueIzAS\nanswer * nastaviContinueIzAS\nseconds 1");
  EXPECT_EQ(sim.world().scene_name(), "main");
  EXPECT_TRUE(showing(sim, "_init_menu"));
  EXPECT_TRUE(sim.traced("sound _init_menu music_menu").empty()) << "the start menu is not built again";
  // The addressed answer and the broadcast each find no receiver, hence two warnings.
  EXPECT_EQ(sim.traced("log warning \"no receiver for nastaviContinueIzAS").size(), 2u);
}

// [SECTION] without a host (the desktop, --host none)

TEST(LoaderWithoutHost, ShowsTheContinueButtonAndSwitchesInWhenItIsTapped) {
  Sim sim;
  // Set before boot, because the loader already calls the host in its first frame.
  sim.world().set_host(std::make_unique<eng::NoHostActivity>());
  sim.run("boot\nframes 99");
  EXPECT_FALSE(showing(sim, "btn_continue"));
  // The same 100th frame that would ask a host shows the button at once, without the five-second
  // wait.
  sim.run("frames 1");
  EXPECT_TRUE(showing(sim, "btn_continue"));
  EXPECT_FALSE(showing(sim, "loading"));
  // The bare prefix matches any host call, so none at all may have been made.
  EXPECT_TRUE(sim.traced("host ").empty());

  sim.run("seconds 5");
  EXPECT_EQ(sim.world().scene_name(), "loader") << "only the button goes on";
  // The button switches within the tap itself, without the answer's delay; the menu follows a
  // frame later.
  sim.run("tap btn_continue");
  EXPECT_EQ(sim.world().scene_name(), "main");
  sim.run("frames 1");
  EXPECT_TRUE(showing(sim, "_init_menu"));
}

// [SECTION] the splash

TEST(Splash, PlaysTheLogoAndPutsTheStartMenuUnderItselfOnItsFirstFrame) {
  Sim sim;
  sim.run("boot\nframes 1");
  EXPECT_EQ(sim.traced("host ShowBanner").size(), 1u);
  EXPECT_EQ(sim.traced("anim Logo logo anim").size(), 1u);
  eng::Object* menu = sim.world().find("StartMenu(Clone)");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent(), sim.world().find("thegame"));
  EXPECT_FALSE(sim.world().find("SelectText")->get<eng::WorldText>()->enabled());

  auto& shared = sim.world().state<game::thegame>();
  EXPECT_EQ(shared.menuInt, 1);
  EXPECT_FALSE(shared.loaded);
  // Tests the bounds, 1 and 9 included, rather than one fixed value.
  EXPECT_GE(shared.sceneInt, 1);
  EXPECT_LE(shared.sceneInt, 9);

  sim.run("frames 30");
  EXPECT_EQ(sim.traced("anim Logo logo anim").size(), 1u) << "the logo plays once";
  EXPECT_EQ(sim.world().components<game::thegame>().size(), 1u);
  EXPECT_EQ(sim.object("thegame")["sprite"]["shown"], true);
}

TEST(Splash, TheBackKeyEndsTheAppAtOnce) {
  Sim sim;
  sim.run("boot\nframes 5\nback");
  EXPECT_TRUE(sim.world().ended());
}

TEST(Splash, TheBackKeyClosesTheMoreGamesPanelAndAMenuLevelFirst) {
  Sim sim;
  sim.run("boot\nframes 5");
  // Panel and menu level are opened together so that the order of closing shows: each press undoes
  // one thing, first the panel, then the menu level, and only the third ends the app.
  sim.world().find_any("moregames")->set_active(true);
  sim.world().state<game::thegame>().menuBool = true;
  sim.run("back");
  EXPECT_FALSE(showing(sim, "moregames"));
  EXPECT_TRUE(sim.world().state<game::thegame>().menuBool);
  EXPECT_FALSE(sim.world().ended());
  sim.run("back");
  EXPECT_FALSE(sim.world().state<game::thegame>().menuBool);
  EXPECT_FALSE(sim.world().ended());
  sim.run("back");
  EXPECT_TRUE(sim.world().ended());
}

}  // namespace
