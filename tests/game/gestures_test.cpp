// The raw gestures as a finger and a tilted phone make them: the signed swipe length the gun menu pages by, the
// swipe names in the debug log, and the object that spins while the phone is tilted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controls/_swipe.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::ExtraContent;
using game_test::Sim;

const ExtraContent kGestureScene = {
    {"scenes/gestures.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "gestures", "components": [{"type": "BoxCollider"}, {"type": "_swipe"},
                                          {"type": "swipe_detection", "minSwipeDistY": 100, "minSwipeDistX": 100}]},
      {"name": "spinner", "components": [{"type": "Accelerometer"}]}
    ]})"}};

struct Gestures {
  Gestures() : sim(1920, 1080, kGestureScene) { sim.run("scene gestures\nframes 1"); }
  float length() { return sim.world().state<game::_swipe>().length; }
  Sim sim;
};

// [SECTION] the swipe length

struct SwipeCase {
  std::string moves;  ///< script lines
  float length;
};

class SwipeLength : public testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeLength, IsTheSignedLengthOfTheLastCompletedSwipe) {
  Gestures g;
  g.sim.run(GetParam().moves);
  EXPECT_FLOAT_EQ(g.length(), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SwipeLength,
    testing::Values(SwipeCase{"touch-swipe 100 500 300 500", 200}, SwipeCase{"touch-swipe 300 500 100 500", -200},
                    SwipeCase{"touch-swipe 100 500 100 800", 300},   // vertical travel counts, positive
                    SwipeCase{"touch-swipe 300 500 0 100", -500},    // left and down: the whole length, negative
                    SwipeCase{"touch-swipe 100 500 100 200", 300},   // level in x counts as to the right
                    SwipeCase{"touch-swipe 100 500 300 500\ntouch-swipe 900 500 800 500", -100},
                    // a finger that rests before lifting, and a tap, leave no swipe
                    SwipeCase{"down gestures 0 0\nmove 300 0\nframes 1\nup", 0},
                    SwipeCase{"touch-swipe 100 500 300 500\ndown gestures\nup", 0}));

TEST(SwipeLength, IsZeroFromTheMomentANewTouchBegins) {
  Gestures g;
  g.sim.run("touch-swipe 100 500 400 500");
  ASSERT_FLOAT_EQ(g.length(), 300);
  g.sim.run("down gestures 0 0");
  EXPECT_FLOAT_EQ(g.length(), 0);
  g.sim.run("move -250 0\nup");
  EXPECT_FLOAT_EQ(g.length(), -250);
}

// [SECTION] the swipe names

struct NameCase {
  int x1, y1, x2, y2;
  std::vector<std::string> lines;
};

class SwipeNames : public testing::TestWithParam<NameCase> {};

TEST_P(SwipeNames, AreWrittenForTravelBeyondTheLeastDistances) {
  Gestures g;
  g.sim.clear_trace();
  const auto& c = GetParam();
  g.sim.run("touch-swipe " + std::to_string(c.x1) + " " + std::to_string(c.y1) + " " + std::to_string(c.x2) + " " +
            std::to_string(c.y2));
  std::vector<std::string> lines;
  for (const auto& line : g.sim.traced("log normal ")) {
    for (const char* name : {"up swipe", "down swipe", "MoveRight", "MoveLeft"})
      if (line == std::string("log normal \"") + name + "\"") lines.push_back(name);
  }
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Directions, SwipeNames,
                         testing::Values(NameCase{500, 500, 500, 700, {"up swipe"}},
                                         NameCase{500, 500, 500, 300, {"down swipe"}},
                                         NameCase{500, 500, 800, 500, {"MoveRight"}},
                                         NameCase{800, 500, 500, 500, {"MoveLeft"}},
                                         NameCase{500, 500, 700, 300, {"down swipe", "MoveRight"}},
                                         NameCase{500, 500, 600, 600, {}}));  // exactly the least distance

// [SECTION] the tilt

/// The object's turn about z in degrees, -180 to 180.
float turned(Sim& sim) {
  float z = sim.object("spinner")["rotation_z"].get<float>();
  return z > 180 ? z - 360 : z;
}

TEST(Accelerometer, TurnsTheObjectEveryFrameWhileThePhoneIsTiltedAndStopsWhenItIsLevel) {
  Gestures g;
  g.sim.run("accel 0.5 -0.8 0\nframes 1");
  EXPECT_NEAR(turned(g.sim), -1.5, 1e-3);
  g.sim.run("frames 9");
  EXPECT_NEAR(turned(g.sim), -15, 1e-3);
  g.sim.run("accel 0 -1 0\nframes 10");
  EXPECT_NEAR(turned(g.sim), -15, 1e-3);
  g.sim.run("accel -1 0 0\nframes 5");
  EXPECT_NEAR(turned(g.sim), 0, 1e-3);
}

// [SECTION] two fingers on a gun

/// A catalogue gun opened, its magazine swiped half-way and home and a round chambered, as a user readies it.
void open_ready_gun(Sim& sim) {
  sim.run("boot\nseconds 1\nscene main\nstore-int setting_set 2\nopen-gun 3\nseconds 1\n"
          "swipe clip up\nseconds 1\nswipe clip up\nseconds 1\ntap rel_button\nseconds 0.5");
  sim.clear_trace();
}

TEST(TwoFingers, OneHoldsTheTriggerWhileTheOtherSwipesTheMagazineOut) {
  Sim sim;
  open_ready_gun(sim);
  sim.run("down trigger\nseconds 0.5");
  const std::size_t shots = sim.traced("sound trigger shot_").size();
  EXPECT_GE(shots, 3u) << "the held trigger fires";
  sim.run("second swipe clip down\nseconds 0.5");
  EXPECT_EQ(sim.traced("sound clip mag_out").size(), 1u) << "the second finger's own swipe takes the magazine out";
  EXPECT_TRUE(sim.traced("sound trigger trigger_release").empty()) << "the first finger still holds the trigger";
  EXPECT_EQ(sim.object("txt_bullets_num")["text"].get<std::string>().substr(0, 2), "0/");
  sim.run("up\nseconds 0.3");
  EXPECT_EQ(sim.traced("sound trigger trigger_release").size(), 1u) << "its lift releases the trigger";
}

TEST(TwoFingers, ASecondFingerOnNothingLeavesTheFirstFingersHoldFiring) {
  Sim sim;
  open_ready_gun(sim);
  sim.run("down trigger\nseconds 0.3\nsecond down trigger 0 400\nseconds 0.3");
  const std::size_t shots = sim.traced("sound trigger shot_").size();
  sim.run("second up\nseconds 0.3");
  EXPECT_GT(sim.traced("sound trigger shot_").size(), shots) << "firing goes on after the other finger's lift";
  EXPECT_TRUE(sim.traced("sound trigger trigger_release").empty());
  sim.run("up");
  EXPECT_EQ(sim.traced("sound trigger trigger_release").size(), 1u);
}

}  // namespace
