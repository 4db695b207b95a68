// The magazine as a user works it: tapped or swiped in half-way, seated by a swipe or a shake, swiped out, refilled
// by the toolbar; the round count through a drop and a seat, the shake hint, the advert, the round colours.
#include <gtest/gtest.h>

#include <random>

#include "engine/box_collider.hpp"
#include "feed_gun.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/core/main_init.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/services/orient.hpp"

namespace {

using feed_test::GunOptions;
using game_test::Sim;

// Names the magazine's place from the three position flags; the value is a std::string, so the
// tests compare it by content with the names in their tables.
std::string position(Sim& sim) {
  const auto& s = sim.world().state<game::clip_script>();
  // The bools add up as integers, so only a sum of 1 means exactly one flag is set. Two flags at
  // once, or none, give "mixed" and fail a comparison instead of passing as the first flag found.
  if (s.clipDole + s.clipSredina + s.clipGore != 1) return "mixed";
  return s.clipDole ? "out" : s.clipSredina ? "half" : "seated";
}

// Height relative to the parent: the shake guns' rows expect -3 when out, -1 half-way and 0
// seated. It is checked apart from the flags, because the two can differ.
float magazine_y(Sim& sim) { return sim.object("clip")["local_position"][1].get<float>(); }

/// Opens the test gun and brings its magazine to `where` the user's way.
void bring_to(Sim& sim, const std::string& where) {
  // The steps build on each other: opening leaves the magazine out, a tap brings it half-way, a
  // swipe seats it. "half" holds only on a gun with ImaShake; without it the same tap goes on to
  // seat the magazine. The half seconds let each move latch before the next gesture.
  feed_test::open_gun(sim);
  if (where == "out") return;
  sim.run("tap clip\nseconds 0.5");
  if (where == "half") return;
  sim.run("swipe clip up\nseconds 0.5");
}

// One finger stroke, where it starts and what it must lead to. A dx and dy of zero make it a plain
// tap.
struct Gesture {
  const char* from;
  float dx, dy;  // finger travel in screen pixels, y up
  const char* to;
  float magazine_y;
};

class MagazineGestures : public testing::TestWithParam<Gesture> {};

TEST_P(MagazineGestures, MoveTheMagazineOnlyWhereARuleMatches) {
  const Gesture g = GetParam();
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  bring_to(sim, g.from);
  // Stops the case if the setup did not reach its start, since the later checks would then judge a
  // different move.
  ASSERT_EQ(position(sim), g.from);
  sim.run("down clip");
  // The travel is cut into five equal moves, so 200 pixels arrive as five steps of 40, like a
  // dragged finger rather than one jump.
  for (int i = 1; i <= 5; ++i) sim.run("move " + std::to_string(g.dx / 5) + " " + std::to_string(g.dy / 5));
  sim.run("up");
  // No time runs between the lift and this check, so the press flag has to clear on the release
  // itself, while the position still waits for its latch.
  EXPECT_FALSE(sim.world().state<game::clip_script>().prstDole);
  EXPECT_EQ(position(sim), g.from) << "a new position shows only after the latch";
  sim.run("seconds 0.5");
  EXPECT_EQ(position(sim), g.to);
  EXPECT_FLOAT_EQ(magazine_y(sim), g.magazine_y);
}

// The sideways share decides the near misses: (130, 200) seats a half-way magazine, while (200,
// 190) and the even (200, 200) move nothing. A stroke moves one stage at most, so a long swipe up
// from "out" stops half-way. A tap on a seated magazine does nothing.
INSTANTIATE_TEST_SUITE_P(
    Swipes, MagazineGestures,
    testing::Values(Gesture{"out", 0, 0, "half", -1}, Gesture{"out", 0, 200, "half", -1},
                    Gesture{"out", 0, -200, "out", -3}, Gesture{"out", 200, 200, "out", -3},
                    Gesture{"half", 0, 0, "half", -1}, Gesture{"half", 0, 200, "seated", 0},
                    Gesture{"half", 130, 200, "seated", 0}, Gesture{"half", 200, 190, "half", -1},
                    Gesture{"half", 0, -200, "out", -3}, Gesture{"half", -200, -190, "half", -1},
                    Gesture{"seated", 0, 200, "seated", 0}, Gesture{"seated", 0, 0, "seated", 0},
                    Gesture{"seated", 60, -200, "out", -3}));

// A state to force on a seated magazine, with the count expected just after it is dropped and
// again once it is back in.
struct ChamberCase {
  const char* what;
  bool chambered, thommy, unlimited;
  int rounds;  // in the magazine when it is dropped
  int after_drop, after_seat;
};

class MagazineCount : public testing::TestWithParam<ChamberCase> {};

TEST_P(MagazineCount, KeepsTrackOfTheChamberedRoundThroughADropAndASeat) {
  const ChamberCase c = GetParam();
  GunOptions gun{",\"ImaShake\": true"};
  gun.trigger = c.thommy ? ",\"Thommy\": true" : "";
  Sim sim(1920, 1080, feed_test::gun(gun));
  bring_to(sim, "seated");
  auto& world = sim.world();
  // These fields are written after the magazine is seated because seating sets the count itself
  // and would overwrite an earlier value. Writing them directly also avoids firing down to the
  // wanted number.
  world.state<game::bulletsNo>().Bullets = c.rounds;
  world.state<game::gizmo>().OnceReloaded = c.chambered;
  world.state<game::main_init>()._unlimitAmmo = c.unlimited;
  // One frame is enough for the count to change; it does not wait for the drop to finish moving.
  sim.run("swipe clip down\nframes 1");
  EXPECT_EQ(world.state<game::bulletsNo>().Bullets, c.after_drop);
  // The tap only brings the magazine half-way on this gun, so the shake is what seats it. The half
  // second before it lets the half-way position latch.
  sim.run("seconds 0.5\ntap clip\nseconds 0.5\nshake\nseconds 0.3");
  EXPECT_EQ(position(sim), "seated");
  // The number after the slash stays at 200 even when the chambered round takes the count to 201.
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], std::to_string(c.after_seat) + "/200");
}

// With 57 rounds and one chambered, the drop leaves 1 and the seat makes 1 + 200 = 201; with
// nothing chambered it leaves 0, then 200. Unlimited ammunition keeps one even from an empty
// count. The Thompson's rows are all marked chambered, yet exactly 200 keeps none, while 201 and
// 30 keep one.
INSTANTIATE_TEST_SUITE_P(
    Drops, MagazineCount,
    testing::Values(ChamberCase{"a chambered round stays", true, false, false, 57, 1, 201},
                    ChamberCase{"nothing chambered", false, false, false, 57, 0, 200},
                    ChamberCase{"unlimited ammunition", false, false, true, 0, 1, 201},
                    ChamberCase{"Thompson with a full magazine", true, true, false, 200, 0, 200},
                    ChamberCase{"Thompson with a round over", true, true, false, 201, 1, 201},
                    ChamberCase{"Thompson partly used", true, true, false, 30, 1, 201}));

TEST(Magazine, WithoutShakeSeatsItselfAndPlaysItsSounds) {
  Sim sim(1920, 1080, feed_test::gun());
  bring_to(sim, "out");
  sim.clear_trace();
  // The two waits bracket the automatic seat: still half-way at 0.3 s, seated by 0.6 s.
  sim.run("tap clip\nseconds 0.3");
  EXPECT_EQ(position(sim), "half");
  sim.run("seconds 0.3");
  EXPECT_EQ(position(sim), "seated");
  EXPECT_EQ(sim.traced("sound clip mag_in oneshot").size(), 1u);
  EXPECT_EQ(sim.traced("sound clip mag_seated oneshot").size(), 1u);
  // In a raw string \t is a backslash and a letter, not a tab, so this matches the escaped form in
  // which the trace writes the message. The double space is part of the match.
  EXPECT_EQ(sim.traced(R"(log normal "\t\tPodigniSarzer je  prosao")").size(), 1u);
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "200/200");
  // The handle was never worked, so no round is chambered and the drop takes the count to 0.
  sim.run("swipe clip down\nseconds 0.5");
  EXPECT_EQ(sim.traced("anim clip clip_down").size(), 1u);
  EXPECT_EQ(sim.traced("sound clip mag_out oneshot").size(), 1u);
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "0/200");
}

// A gesture cut short by hiding the gun, and the place the magazine must settle in once it is
// shown again.
struct ShownAgainCase {
  const char* what;
  bool shake;
  const char* from;
  const char* gesture;  // run just before the gun is switched off and on
  const char* to;
  float magazine_y;
};

class MagazineShownAgain : public testing::TestWithParam<ShownAgainCase> {};

TEST_P(MagazineShownAgain, StaysWhereTheLastGestureSentIt) {
  const ShownAgainCase c = GetParam();
  Sim sim(1920, 1080, feed_test::gun({c.shake ? ",\"ImaShake\": true" : ""}));
  bring_to(sim, c.from);
  sim.run(c.gesture);
  eng::Object* holder = sim.world().find("MasterParent");
  // No frame runs between the two calls, so whatever the gesture had started is interrupted and
  // must be settled by the gun coming back. The following second is longer than a seat takes.
  holder->set_active(false);
  holder->set_active(true);
  sim.run("seconds 1");
  EXPECT_EQ(position(sim), c.to);
  EXPECT_FLOAT_EQ(magazine_y(sim), c.magazine_y);
}

// The interrupted moves end at their target, not at their start: a drop one frame old still ends
// out. The last row expects the seated flag with the height still at -1, which is why both are
// compared.
INSTANTIATE_TEST_SUITE_P(
    SwitchedOffAndOn, MagazineShownAgain,
    testing::Values(ShownAgainCase{"seated", true, "seated", "frames 1", "seated", 0},
                    ShownAgainCase{"out", true, "out", "frames 1", "out", -3},
                    ShownAgainCase{"half-way", true, "half", "frames 1", "half", -1},
                    ShownAgainCase{"in the middle of a drop", true, "seated", "swipe clip down\nframes 1", "out", -3},
                    ShownAgainCase{"in the middle of a shake seat", true, "half", "shake\nframes 1", "seated", 0},
                    ShownAgainCase{"before seating itself", false, "out", "tap clip\nframes 1", "seated", -1}));

TEST(Magazine, AFingerLiftedWhileTheGunIsHiddenDoesNotHoldTheTriggers) {
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  bring_to(sim, "seated");
  // The finger stays down across separate run calls until "up". The flag is asserted first, so the
  // final check proves it was cleared and not that it was never set.
  sim.run("down clip\nframes 1");
  ASSERT_TRUE(sim.world().state<game::clip_script>().prstDole);
  eng::Object* holder = sim.world().find("MasterParent");
  holder->set_active(false);
  // The lift happens while the gun is inactive, so the flag has to be clear once the gun is back,
  // without a further touch.
  sim.run("up\nframes 1");
  holder->set_active(true);
  sim.run("frames 2");
  EXPECT_FALSE(sim.world().state<game::clip_script>().prstDole);
  EXPECT_EQ(position(sim), "seated");
}

struct ShakeCase {
  bool portrait_phone;
  float jolt;  // g along x for one frame
  bool seats;
};

class MagazineShake : public testing::TestWithParam<ShakeCase> {};

TEST_P(MagazineShake, SeatsAHalfWayMagazineAboveTheDevicesThreshold) {
  const ShakeCase c = GetParam();
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  sim.world().state<game::orient>().mobilePhone = c.portrait_phone;
  bring_to(sim, "half");
  // The -1 on y is there before, during and after the jolt, so the change is along x alone, and it
  // lasts one frame.
  sim.run("accel " + std::to_string(c.jolt) + " -1 0\nframes 1\naccel 0 -1 0\nseconds 0.5");
  EXPECT_EQ(position(sim), c.seats ? "seated" : "half");
}

// The squared jolt seen through the filter is (59/60)^2 of the jolt squared: 1.2 g gives 1.39, 1.6 g gives 2.48.
INSTANTIATE_TEST_SUITE_P(Thresholds, MagazineShake,
                         testing::Values(ShakeCase{false, 1.2f, true}, ShakeCase{true, 1.2f, false},
                                         ShakeCase{true, 1.6f, true}, ShakeCase{false, 0.9f, false}));

TEST(Magazine, ASecondShakeWithinHalfASecondIsIgnored) {
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  bring_to(sim, "out");
  // The first shake finds the magazine out and seats nothing, yet it starts the half second. The
  // second comes about 0.25 s later and is ignored.
  sim.run("shake\ntap clip\nseconds 0.25\nshake\nseconds 0.3");
  EXPECT_EQ(position(sim), "half");
  // This one comes only about 0.3 s after the ignored shake and must still seat, so an ignored
  // shake may not restart the wait.
  sim.run("shake\nseconds 0.3");
  EXPECT_EQ(position(sim), "seated");
}

TEST(Magazine, TheShakeHintComesAfterASecondAtMostThreeTimes) {
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  bring_to(sim, "out");
  // 0.9 s shows no hint and 1.1 s shows one. The object lookup gives a null value when nothing of
  // that name exists.
  sim.run("tap clip\nseconds 0.9");
  EXPECT_TRUE(sim.object("ShakePhone(Clone)").is_null());
  sim.run("seconds 0.2");
  auto hint = sim.object("ShakePhone(Clone)");
  ASSERT_FALSE(hint.is_null());
  EXPECT_EQ(sim.world().find("ShakePhone(Clone)")->parent(), sim.world().find("MasterParent"));
  sim.run("shake\nseconds 0.4");
  EXPECT_FALSE(sim.object("ShakePhone(Clone)").is_null()) << "a seat takes the hint away half a second later";
  sim.run("seconds 0.2");
  EXPECT_TRUE(sim.object("ShakePhone(Clone)").is_null());

  // A drop takes it away at once; the fourth insertion shows none.
  for (int i = 0; i < 3; ++i) {
    // The first pass drops the magazine seated above; later passes find it already out, so their
    // opening swipe changes nothing. Passes 0, 1 and 2 are insertions 2, 3 and 4, and only the
    // last may come without a hint.
    sim.run("swipe clip down\nseconds 0.3\ntap clip\nseconds 1.1");
    EXPECT_EQ(sim.object("ShakePhone(Clone)").is_null(), i == 2) << "insertion " << i + 2;
    sim.run("swipe clip down\nframes 1");
    EXPECT_TRUE(sim.object("ShakePhone(Clone)").is_null());
  }
}

TEST(Magazine, TheToolbarRefillsASeatedMagazineWithoutMovingItOrAskingForAnAdvert) {
  GunOptions gun(",\"ImaShake\": true");
  gun.trigger = ",\"OrozFree\": true";
  Sim sim(1920, 1080, feed_test::gun(gun));
  bring_to(sim, "seated");
  sim.run("tap rel_button\nseconds 0.3\nhold trigger 0.5\nseconds 0.2");
  // A full magazine would be refused, so the refill below needs some rounds to have been fired.
  ASSERT_LT(sim.world().state<game::bulletsNo>().Bullets, 200);
  // Well past the 600 shots at which MagazineAdvert expects an advert, so its absence below cannot
  // come from too few shots.
  sim.world().state<game::mguntrigger>().P = 1000;
  sim.clear_trace();
  // The checks sit on both sides of the refill's end: at 1.4 s only the start has been heard, and
  // by 1.6 s the count is full and the second whoosh has played.
  sim.run("tap btn_gun_meny_4\nseconds 1.4");
  EXPECT_EQ(sim.traced("anim clip clip_up").size(), 1u);
  EXPECT_EQ(sim.traced("sound clip swipe_whoosh").size(), 1u);
  sim.run("seconds 0.2");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "200/200");
  EXPECT_EQ(sim.traced("sound clip mag_in oneshot").size(), 1u);
  EXPECT_EQ(sim.traced("sound clip swipe_whoosh").size(), 2u);
  EXPECT_EQ(position(sim), "seated");
  EXPECT_TRUE(sim.traced("host reklama_Home_NoAdmob").empty());

  // The toolbar's release was no swipe; a full magazine is refused.
  sim.clear_trace();
  sim.run("tap btn_gun_meny_4\nseconds 2");
  EXPECT_EQ(sim.traced("sound clip refill_refused oneshot").size(), 1u);
  EXPECT_TRUE(sim.traced("anim clip clip_up").empty());
  EXPECT_EQ(position(sim), "seated");
}

// A way to leave the magazine unseated, starting from seated, and the count the refill must give.
struct OutRefillCase {
  const char* what;
  const char* before;  // gestures that leave the magazine out or half-way
  const char* where;
  int after_refill;
};

class MagazineRefilledWhileOut : public testing::TestWithParam<OutRefillCase> {};

TEST_P(MagazineRefilledWhileOut, SeatsItKeepsTheChamberedRoundAndASwipeDownDropsItAgain) {
  const OutRefillCase c = GetParam();
  Sim sim(1920, 1080, feed_test::gun({",\"ImaShake\": true"}));
  bring_to(sim, "seated");
  sim.run(c.before);
  ASSERT_EQ(position(sim), c.where);
  // One toolbar tap has to seat the magazine from either place, without the swipe or shake it
  // would otherwise need.
  sim.run("tap btn_gun_meny_4\nseconds 1.6");
  EXPECT_EQ(position(sim), "seated");
  EXPECT_FLOAT_EQ(magazine_y(sim), 0);
  EXPECT_EQ(sim.world().state<game::bulletsNo>().Bullets, c.after_refill);

  // Going through a whole drop and seat again shows that the refill left the position flags in a
  // state the gestures can work from.
  sim.run("swipe clip down\nseconds 0.5");
  EXPECT_EQ(position(sim), "out");
  EXPECT_FLOAT_EQ(magazine_y(sim), -3);
  sim.run("tap clip\nseconds 0.5\nswipe clip up\nseconds 0.5");
  EXPECT_EQ(position(sim), "seated");
}

// Working the handle first chambers a round that survives the drop, so the refill gives 1 + 200 =
// 201. Without it the drop leaves 0 and the refill gives 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, MagazineRefilledWhileOut,
    testing::Values(OutRefillCase{"chambered", "tap rel_button\nseconds 0.3\nswipe clip down\nseconds 0.5", "out", 201},
                    OutRefillCase{"empty chamber", "swipe clip down\nseconds 0.5", "out", 200},
                    OutRefillCase{"half-way", "tap rel_button\nseconds 0.3\nswipe clip down\nseconds 0.5\ntap clip\nseconds 0.5",
                                  "half", 201}));

struct AdvertCase {
  int shots;
  bool advert;
};

class MagazineAdvert : public testing::TestWithParam<AdvertCase> {};

TEST_P(MagazineAdvert, ARefillAsksForOneAfterThreeMagazinesOfShots) {
  const AdvertCase c = GetParam();
  Sim sim(1920, 1080, feed_test::gun());
  bring_to(sim, "out");
  auto& world = sim.world();
  world.state<game::mguntrigger>().P = c.shots;
  // The refill is started by its message, not through the toolbar, and the advert is looked for
  // before any frame runs.
  world.send_message(world.find("clip"), "SarzerF");
  EXPECT_EQ(sim.traced("host reklama_Home_NoAdmob").size(), c.advert ? 1u : 0u);
  // Asking for the advert starts the shot count again from 0; a refill without one leaves the
  // count as it was.
  EXPECT_EQ(world.state<game::mguntrigger>().P, c.advert ? 0 : c.shots);
  sim.run("seconds 1.6");
  EXPECT_EQ(sim.object("txt_bullets_num")["text"], "200/200");
}

// Three magazines of 200 make 600: 599 is one short, and 600 itself already counts.
INSTANTIATE_TEST_SUITE_P(Shots, MagazineAdvert,
                         testing::Values(AdvertCase{599, false}, AdvertCase{600, true}, AdvertCase{0, false}));

struct ColourCase {
  int stored;
  const char* sprite;
};

class MagazineColour : public testing::TestWithParam<ColourCase> {};

TEST_P(MagazineColour, TheRoundsTakeTheGunsPaintColour) {
  const ColourCase c = GetParam();
  // The first text adds the sprite list and the names of the objects to paint; the entry below
  // defines the three sprites it refers to.
  auto extra = feed_test::gun({R"(,"bulletsSprite": ["test_rounds/red", "test_rounds/green", "test_rounds/blue"],
                                   "bullets": ["Caura", "co2"])"});
  extra["sprites/test_rounds.json"] = R"({"red": {"shapes": [{"circle": [0, 0, 0.5]}]},
    "green": {"shapes": [{"circle": [0, 0, 0.5]}]}, "blue": {"shapes": [{"circle": [0, 0, 0.5]}]}})";
  Sim sim(1920, 1080, extra);
  // The colour is stored before the gun opens, because the rounds are checked right after opening
  // with nothing to repaint them.
  sim.run("store-int IndexColor_0 " + std::to_string(c.stored));
  feed_test::open_gun(sim);
  EXPECT_EQ(sim.object("Caura")["sprite"]["name"], c.sprite);
  EXPECT_EQ(sim.object("co2")["sprite"]["name"], c.sprite);
}

// Stored colours count from 1: 1 is the first sprite and 3 the last. 0 and -2 fall back to the
// first, while 4 is past the end and leaves the rounds with demo/paint_ball.
INSTANTIATE_TEST_SUITE_P(Colours, MagazineColour,
                         testing::Values(ColourCase{0, "test_rounds/red"}, ColourCase{1, "test_rounds/red"}, ColourCase{3, "test_rounds/blue"},
                                         ColourCase{4, "demo/paint_ball"}, ColourCase{-2, "test_rounds/red"}));

TEST(Magazine, GunSeventeensHopperRoundsTakeTheColourToo) {
  for (bool gun_17 : {true, false}) {
    GunOptions gun{R"(,"bulletsSprite": ["test_rounds/red", "test_rounds/green", "test_rounds/blue"],
                     "bullets": ["Caura"], "gun_17": ["co2"])"};
    // The same key is used twice: in the magazine's settings it lists the extra rounds, and here
    // it is the switch that decides whether they are painted. With false, co2 keeps its own sprite
    // though it is listed.
    gun.lid = gun_17 ? ",\"gun_17\": true" : ",\"gun_17\": false";
    auto extra = feed_test::gun(gun);
    extra["sprites/test_rounds.json"] = R"({"red": {"shapes": [{"circle": [0, 0, 0.5]}]},
      "green": {"shapes": [{"circle": [0, 0, 0.5]}]}, "blue": {"shapes": [{"circle": [0, 0, 0.5]}]}})";
    Sim sim(1920, 1080, extra);
    sim.run("store-int IndexColor_0 3");
    feed_test::open_gun(sim);
    EXPECT_EQ(sim.object("Caura")["sprite"]["name"], "test_rounds/blue");
    EXPECT_EQ(sim.object("co2")["sprite"]["name"], gun_17 ? "test_rounds/blue" : "demo/paint_ball") << gun_17;
  }
}

// Whatever the user does, in whatever order and however fast, the count stays at 0 or more and the gun can still be
// readied: magazine seated with rounds, handle worked.
class FeedSequences : public testing::TestWithParam<unsigned> {};

TEST_P(FeedSequences, NeverLeaveTheGunStuckOrTheCountNegative) {
  GunOptions gun{",\"ImaShake\": true, \"ImaPoklopac\": true"};
  gun.lid = ",\"gun_17\": false";
  Sim sim(1920, 1080, feed_test::gun(gun));
  feed_test::open_gun(sim);
  auto& world = sim.world();
  // Some entries lift the finger without a frame in between, which is quicker than any animation.
  // "off and on" is no script command and is handled in the loop.
  const std::vector<std::string> gestures = {
      "tap clip",         "swipe clip up",        "swipe clip down", "swipe clip left", "shake",
      "tap rel_button",   "tap btn_gun_meny_2",   "tap btn_gun_meny_4", "tap refill",   "tap PanelDown",
      "hold trigger 0.4", "down clip\nmove 0 -300\nup", "down rel_button\nmove 300 0\nup", "off and on"};
  const std::vector<std::string> pauses = {"frames 1", "frames 6", "seconds 0.25", "seconds 0.8"};
  // A fixed seed and a plain modulo give the same sequence with every standard library, which a
  // standard distribution would not promise, so a failing seed can be run again.
  std::mt19937 random(GetParam());
  for (int step = 0; step < 60; ++step) {
    const std::string& g = gestures[random() % gestures.size()];
    if (g == "off and on") {
      eng::Object* holder = world.find("MasterParent");
      holder->set_active(false);
      holder->set_active(true);
    } else {
      sim.run(g);
    }
    sim.run(pauses[random() % pauses.size()]);
    ASSERT_GE(world.state<game::bulletsNo>().Bullets, 0) << "after " << g << " at step " << step;
  }

  // Ready it the user's way from wherever it was left.
  sim.run("seconds 2");
  EXPECT_NE(position(sim), "mixed");
  // Starting again from "out" gives one known path to a seated magazine, whatever the random
  // gestures left behind.
  if (position(sim) != "out") sim.run("swipe clip down\nseconds 0.3");
  ASSERT_EQ(position(sim), "out");
  sim.run("tap clip\nseconds 0.3\nswipe clip up\nseconds 0.3");
  ASSERT_EQ(position(sim), "seated");
  // The handle may need more than one tap after a random sequence; the loop stops as soon as the
  // gun is ready and gives up after three.
  for (int tap = 0; tap < 3 && !world.state<game::gizmo>().repetiranje; ++tap) sim.run("tap rel_button\nseconds 0.3");
  EXPECT_TRUE(world.state<game::gizmo>().repetiranje);
  EXPECT_GT(world.state<game::bulletsNo>().Bullets, 0);
  EXPECT_FALSE(world.state<game::clip_script>().prstDole);
  EXPECT_TRUE(world.find("PanelDown")->get<eng::BoxCollider>()->enabled()) << "the lid can still be opened";
}

// The upper bound is excluded, so seeds 1 to 8 run, 60 gestures each.
INSTANTIATE_TEST_SUITE_P(Seeds, FeedSequences, testing::Range(1u, 9u));

}  // namespace
