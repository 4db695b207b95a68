// The small effects around a shot as a user sees them: the kick of the test part, the ring that rights itself,
// the magazine moved by laying the phone flat, the shake hint, the ejected rounds and cases, the effects that
// remove themselves and the smaller smoke on narrow screens.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/particle_system.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// The clips are numbered from 1 and have no tracks, so they play for 0.1 s without moving
// anything: clips("a_", 2) is a JSON array holding "a_1" and "a_2". The comma is written only once
// `out` holds an entry.
std::string clips(const std::string& prefix, int count) {
  std::string out;
  for (int k = 1; k <= count; ++k)
    out += std::string(out.empty() ? "" : ", ") + R"({"name": ")" + prefix + std::to_string(k) +
           R"(", "length": 0.1, "tracks": []})";
  return "[" + out + "]";
}

// State and clip carry the same name, so a trace line can be matched by that one name.
std::string state(const std::string& name) {
  return R"({"name": ")" + name + R"(", "clip": {"name": ")" + name + R"(", "length": 0.1, "tracks": []}})";
}

/// The gun at menu position 0, made of the effect parts; `more` adds children (JSON, leading comma).
std::string gun(const std::string& more) {
  // `more` is spliced in right after the smoke, still inside "children", which is why it brings
  // its own leading comma and may be empty. BulletSprite and ShellSprite hold different sprites on
  // purpose of the checks below: they tell a round's picture (ui/panel) from a case's
  // (ui/bar_fill). The tests look up kicker, ring, clip and smoke by these names.
  return R"({"name": "Paintball_gun_19", "children": [
    {"name": "gui_bullets", "components": [{"type": "bulletsNo", "brojMetkova": 200}]},
    {"name": "BulletSprite", "components": [{"type": "SpriteRenderer", "sprite": "ui/panel"}]},
    {"name": "ShellSprite", "components": [{"type": "SpriteRenderer", "sprite": "ui/bar_fill"}]},
    {"name": "SoundObj", "components": [{"type": "SoundSource", "clip": "dry_click"}]},
    {"name": "kicker", "position": [0, -2, 0], "components": [{"type": "BoxCollider"}, {"type": "SoundSource"},
      {"type": "Trzaj", "efekat_trzaj": "shot_1", "Audio": "kicker"}]},
    {"name": "ring", "components": [{"type": "swingRing"}]},
    {"name": "clip", "components": [{"type": "Animator", "states": [)" +
         state("clip_idle") + "," + state("clip_up") + "," + state("clip_down") + R"(]}]},
    {"name": "tilt_magazine", "components": [{"type": "ShakeObj"}]},
    {"name": "smoke", "components": [{"type": "ParticleSystem", "size": 0.4}, {"type": "particleSize"}]})" +
         more + "]}";
}

// Builds the gun, opens it and lets it settle for a second, so a test starts with the gun in view
// and an empty trace.
struct Effects {
  explicit Effects(const std::string& more = "", int width = 1920, int height = 1080)
      : sim(width, height, {{"templates/guns/Paintball_gun_19.json", gun(more)}}) {
    // The stored setting has to be there before the gun opens, or the settings would come up over
    // it.
    sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
    // Sounds and animations of the opening itself must not enter the exact counts the tests make.
    sim.clear_trace();
  }
  eng::World& world() { return sim.world(); }
  Sim sim;
};

TEST(Effects, TheKickPartSoundsAndTiltsTheGunLikeAShot) {
  Effects e;
  // A reference into the world's state, so each check below reads the values as they are after the
  // latest run.
  auto& tilt = e.world().state<game::shakeRotate>();
  e.sim.run("down kicker");
  EXPECT_EQ(e.sim.traced("sound kicker shot_1").size(), 1u);
  EXPECT_EQ(e.sim.traced("log normal \"Trzaj onMouseDown\"").size(), 1u);
  // Four frames end before the 0.115 s are over and nine end after them, so the two checks enclose
  // the moment of the kick.
  e.sim.run("frames 4");  // the kick comes 0.115 s after the touch
  EXPECT_FLOAT_EQ(tilt.rotate, 0.f);
  e.sim.run("frames 5");
  EXPECT_FLOAT_EQ(tilt.rotate, 0.7f);
  EXPECT_FLOAT_EQ(tilt.rotateFloat, 0.06f);
  e.sim.run("up\nseconds 0.2");
  EXPECT_FLOAT_EQ(tilt.rotate, 0.f);
  EXPECT_FLOAT_EQ(tilt.rotateFloat, 0.04f);
}

TEST(Effects, AKnockedRingSwingsBackHalfWayEachFrame) {
  Effects e;
  // Turned by hand to 20 degrees; one frame leaves 10 and the next 5.
  e.world().find("ring")->set_local_euler({0, 0, 20});
  e.sim.run("frames 1");
  EXPECT_NEAR(e.sim.object("ring")["rotation_z"].get<float>(), 10.f, 1e-3);
  e.sim.run("frames 1");
  EXPECT_NEAR(e.sim.object("ring")["rotation_z"].get<float>(), 5.f, 1e-3);
}

TEST(Effects, LayingThePhoneFlatMovesTheMagazineOutAndThenBackIn) {
  Effects e;
  // The phone lies flat for a single frame and is then held upright, since each flat frame would
  // start another move.
  e.sim.run("accel 0 0 -1\nframes 1\naccel 0 -1 0\nseconds 1");
  EXPECT_EQ(e.sim.traced("anim clip clip_up").size(), 1u);
  EXPECT_EQ(e.sim.traced("log normal \"tempZ je -1\"").size(), 1u);
  e.sim.run("accel 0 0 1\nframes 1\naccel 0 -1 0\nseconds 1");
  EXPECT_EQ(e.sim.traced("anim clip clip_down").size(), 1u);
  // Held flat, every frame starts its own move: the magazine goes out and in again and again.
  e.sim.clear_trace();
  // Three flat frames give three moves. The pattern stops at the object's name, so it counts
  // clip_up and clip_down alike.
  e.sim.run("accel 0 0 -1\nframes 3\naccel 0 -1 0\nseconds 1");
  EXPECT_EQ(e.sim.traced("anim clip").size(), 3u);
}

TEST(Effects, TheShakeHintPlaysTwiceAndRemovesItself) {
  Effects e(R"(, {"name": "hint", "active": false, "components": [{"type": "Animator", "states": [)" +
            state("idle") + "," + state("ShakePhAnim") + R"(]}, {"type": "shakeAnimScr"}]})");
  // The hint is inactive in the template, so its time starts here and not during the second in
  // which the gun settles. The checks then fall at 0.8, 1.0, 2.8, 4.3 and 4.5 s.
  e.world().find_any("hint")->set_active(true);
  // Searches the trace anew at each call; as nothing clears it in between, the number is the total
  // since the gun settled.
  const auto plays = [&] { return e.sim.traced("anim hint ShakePhAnim").size(); };
  e.sim.run("seconds 0.8");
  EXPECT_EQ(plays(), 0u);
  e.sim.run("seconds 0.2");
  EXPECT_EQ(plays(), 1u);
  e.sim.run("seconds 1.8");
  EXPECT_EQ(plays(), 2u);
  e.sim.run("seconds 1.5");
  EXPECT_FALSE(e.sim.object("hint").is_null());
  e.sim.run("seconds 0.2");
  EXPECT_TRUE(e.sim.object("hint").is_null()) << "removed 4.4 s after it appeared";
  EXPECT_EQ(plays(), 2u);
}

TEST(Effects, ShortLivedEffectsRemoveThemselves) {
  Effects e(R"(, {"name": "flash", "active": false, "components": [{"type": "Unisti"}]},
                {"name": "round", "components": [{"type": "bullet_des_script"}]})");
  // Switched on only now, for the same reason as the shake hint: it is still there after 0.6 s and
  // gone after 0.7 s.
  e.world().find_any("flash")->set_active(true);
  e.sim.run("seconds 0.6");
  EXPECT_FALSE(e.sim.object("flash").is_null());
  e.sim.run("seconds 0.1");
  EXPECT_TRUE(e.sim.object("flash").is_null());

  // The round has been there since the gun opened and goes only when this message arrives; one
  // frame is run before looking for it.
  e.world().send_message(e.world().find("round"), "UnistiME", {}, true);
  e.sim.run("frames 1");
  EXPECT_TRUE(e.sim.object("round").is_null());
  EXPECT_EQ(e.sim.traced("log normal \"UnistiMetak\"").size(), 1u);
}

TEST(Effects, EjectedRoundsAndCasesFlyAlongFivePathsEquallyOften) {
  // With 50 rounds expected on each path, the tolerance of 25 is about four standard deviations of
  // a fair choice, wide enough for chance yet narrow enough to show a path that is clearly
  // favoured.
  constexpr int kCopies = 250;
  std::string copies;
  for (int i = 0; i < kCopies; ++i)
    copies += R"(, {"name": "round)" + std::to_string(i) +
              R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Animation", "clips": )" +
              clips("t21_bullet_anim_", 5) + R"(}, {"type": "MeciRif"}]})";
  copies += R"(, {"name": "case", "components": [{"type": "SpriteRenderer"}, {"type": "Animation", "clips": )" +
            clips("m16_shell_anim_", 5) + R"(}, {"type": "CaureRif"}]})";
  // Effects cannot be used here: it clears the trace after the opening, and the rounds and the
  // case start their animations during it.
  Sim sim(1920, 1080, {{"templates/guns/Paintball_gun_19.json", gun(copies)}});
  sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");

  std::map<int, int> paths;
  for (const auto& line : sim.traced("anim round")) {
    const auto at = line.find("t21_bullet_anim_");
    ASSERT_NE(at, std::string::npos) << line;
    // The prefix "t21_bullet_anim_" is 16 characters long, so the one after it is the path number:
    // "t21_bullet_anim_3" counts for path 3. Only one digit is read, which is enough for five
    // clips.
    paths[std::stoi(line.substr(at + 16, 1))] += 1;
  }
  ASSERT_EQ(paths.size(), 5u);
  for (const auto& [path, count] : paths) {
    EXPECT_GE(path, 1);
    EXPECT_LE(path, 5);
    EXPECT_NEAR(count, kCopies / 5, kCopies / 10) << "path " << path;
  }
  // The copies have a SpriteRenderer without a sprite, so the picture seen here was given to them
  // after loading.
  EXPECT_EQ(sim.object("round0")["sprite"]["name"], "ui/panel");
  EXPECT_EQ(sim.object("case")["sprite"]["name"], "ui/bar_fill");
  EXPECT_EQ(sim.traced("anim case m16_shell_anim_").size(), 1u);
  // One sound for 250 rounds and a case: the rounds do not each make their own.
  EXPECT_EQ(sim.traced("sound SoundObj dry_click").size(), 1u);
}

// `size` is the particle size expected once the gun is open; the template starts at 0.4.
struct ScreenCase {
  int width, height;
  float size;
};

class NarrowScreens : public testing::TestWithParam<ScreenCase> {};

TEST_P(NarrowScreens, ShrinkTheSmokeToThreeQuarters) {
  const ScreenCase c = GetParam();
  Effects e("", c.width, c.height);
  EXPECT_FLOAT_EQ(e.world().find("smoke")->get<eng::ParticleSystem>()->size, c.size);
}

// The 4:3 screen gets 0.4 * 0.75 = 0.3, while 16:9 and the wider 20:9 keep 0.4.
INSTANTIATE_TEST_SUITE_P(Screens, NarrowScreens,
                         testing::Values(ScreenCase{1440, 1080, 0.3f}, ScreenCase{1920, 1080, 0.4f},
                                         ScreenCase{2400, 1080, 0.4f}));

}  // namespace
