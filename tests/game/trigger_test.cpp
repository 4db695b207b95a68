// The generic trigger as a user works it: holding it in each fire mode, pulls that cannot fire, the last round,
// the magazine tint, the visible rounds and the round colour, the hammer, the bursts, and the tilt of each shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound_source.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/main_init.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/mechanisms/lock_script_kriss_2.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

/// A clip that only takes time: it leaves its object where the template put it.
std::string clip(const std::string& name, const std::string& events = "") {
  // `events` is pasted in as raw JSON and must be a complete array. Left empty, the key is omitted
  // altogether.
  return R"({"name": ")" + name + R"(", "length": 0.1, "tracks": [])" +
         (events.empty() ? "" : R"(, "events": )" + events) + "}";
}

// Builds an animator's state list in which each state shares its name with its clip, so a trace
// line naming the state is enough to know what played.
std::string states(std::initializer_list<const char*> names) {
  std::string out;
  // The separator depends on whether anything has been written yet, so the first entry gets no
  // leading comma and the array stays valid JSON.
  for (const char* n : names) out += std::string(out.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "clip": )" + clip(n) + "}";
  return "[" + out + "]";
}

// Makes MetakT1 to MetakT30. Each entry begins with a comma, so the text can only follow an
// existing child in a list, as it does after "panel" in the template.
std::string rounds() {
  std::string out;
  for (int i = 1; i <= 30; ++i)
    out += R"(, {"name": "MetakT)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer"}]})";
  return out;
}

/// A test gun at menu position 0 with every part the trigger looks up; `trigger` adds fields to its trigger.
/// A gun without a hammer keeps `OrozFree`, as every hammerless template does, or it would fire only once.
std::string gun(std::string trigger, const std::string& hammer = "") {
  // The search includes both quotation marks, so "OrozFree" does not count as "Oroz". For example,
  // a trigger of `, "M93": true` gets OrozFree added, while one with `"Oroz": true` is left alone.
  if (trigger.find(R"("Oroz")") == std::string::npos) trigger += R"(, "OrozFree": true)";
  const std::string trigger_clips = "[" + clip("trigger_back") + "," + clip("trigger_idle") + "," +
                                    clip("trigger_idle_half") + "," + clip("trigger_lil") + "," +
                                    clip("trigger_lil_back") + "," + clip("triggerOdPolaDoKraja") + "," +
                                    clip("triggerDoPola") + "," + clip("triggerOdPola") + "]";
  // `trigger` and `hammer` are pasted after the last field of their components, so each must be
  // empty or start with a comma. The paths in the trigger's fields name objects built further
  // down, so renaming a child means changing its path as well.
  return R"({"name": "Paintball_gun_19", "children": [
    {"name": "gui_bullets", "components": [{"type": "bulletsNo", "brojMetkova": 200}]},
    {"name": "Rotate", "components": [{"type": "shakeRotate"}], "children": [
      {"name": "trigger", "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "Animation", "clips": )" + trigger_clips + R"(},
        {"type": "SoundSource"},
        {"type": "mguntrigger", "fireRate": 0.11, "GunShot": "shot_1", "Locked": "dry_click",
         "LockedReleased": "trigger_release", "boltCatch": "bolt_catch", "Metak_anim": "Rotate/metak",
         "MetakSarzer": "Rotate/clip", "objToMove": "Rotate/rel_panel/slide", "Spring": "Rotate/spring",
         "bulletsTexture": ["ui/panel", "ui/bar_back", "ui/bar_fill"],
         "municijaPanelDown_trigger": ["Rotate/panel/r0", "Rotate/panel/r1", "Rotate/panel/r2", "Rotate/panel/r3"])" +
         trigger + R"(}]},
      {"name": "eff_pucaj", "components": [{"type": "ParticleSystem"}]},
      {"name": "smoke", "components": [{"type": "ParticleSystem"}]},
      {"name": "Oroz", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "SoundSource"},
        {"type": "Animator", "states": )" + states({"idle", "orozBack", "orozBackSlow", "orozFwd", "orozFwdSlow"}) + R"(},
        {"type": "orozS", "cock": "hammer_cock")" + hammer + R"(}]},
      {"name": "rel_panel", "components": [{"type": "Animation", "clips": [)" + clip("rel_panel") + R"(]}],
       "children": [{"name": "slide"}]},
      {"name": "rel_button", "components": [{"type": "Animation", "clips": [)" + clip("rel_part_back2") + "," +
         clip("rel_part_fwd2") + R"(]}, {"type": "gizmo", "XlockMax": 0.5}]},
      {"name": "slideRel", "components": [{"type": "SoundSource"}, {"type": "Animation", "clips": [)" +
         clip("slideUp") + R"(]}]},
      {"name": "clip", "components": [{"type": "SpriteRenderer"}]},
      {"name": "metak", "components": [{"type": "SpriteRenderer"}, {"type": "Animation", "clips": [)" + clip("metak") + R"(]}]},
      {"name": "spring"},
      {"name": "panel", "children": [{"name": "r0"}, {"name": "r1"}, {"name": "r2"}, {"name": "r3"}]})" + rounds() + R"(
    ]}]})";
}

/// A game showing the test gun, loaded and readied: a round chambered, `bullets` left, the safety off, cocked.
struct Gun {
  // `hammer` adds fields to the hammer's component, as `trigger` does for the trigger. The member
  // `sim` is built first, with the generated template under the file name the game loads, and the
  // body then opens it.
  explicit Gun(const std::string& trigger, int bullets = 50, const std::string& hammer = "", int width = 1920,
               int height = 1080)
      : sim(width, height, {{"templates/guns/Paintball_gun_19.json", gun(trigger, hammer)}}) {
    sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
    auto& w = sim.world();
    // These values are written after the gun has been open for a second, so they replace whatever
    // its start-up left. A test that needs another state changes it after constructing Gun.
    w.state<game::gizmo>().repetiranje = true;
    w.state<game::bulletsNo>().Bullets = bullets;
    w.state<game::swipeHoriz>().locked = false;
    // With the safety off and auto_ set, the lever is in the semi position: one shot for each
    // press unless a trigger field says otherwise.
    w.state<game::swipeHoriz>().auto_ = true;
    w.state<game::orozS>().cocked = true;
    // Drops what opening the gun traced, so the counts below start from zero.
    sim.clear_trace();
  }
  eng::World& world() { return sim.world(); }
  // Shots are counted by their sound. The count runs from the last clear_trace, so it adds up over
  // several pulls in one test.
  std::size_t shots() const { return sim.traced("sound trigger shot_1").size(); }
  std::size_t clicks() const { return sim.traced("sound trigger dry_click").size(); }
  Sim sim;
};

// [SECTION] fire modes

struct ModeCase {
  const char* what;
  const char* trigger;
  // `semi` is written to the lever's auto_ and `full` to its fAutob; the names in the state do not
  // say so themselves.
  bool semi, full;
  std::size_t shots;  // in half a second of holding at a 0.11 s fire rate
  bool kicks = true;  // each shot plays the recoil clip
};

class FireModes : public testing::TestWithParam<ModeCase> {};

TEST_P(FireModes, HoldingTheTriggerFiresAsTheModeSays) {
  const ModeCase c = GetParam();
  Gun g(c.trigger);
  // Both flags are set for each case, since Gun itself leaves the lever in semi.
  g.world().state<game::swipeHoriz>().auto_ = c.semi;
  g.world().state<game::swipeHoriz>().fAutob = c.full;
  g.sim.run("hold trigger 0.5");
  EXPECT_EQ(g.shots(), c.shots);
  // Three separate records of a shot must agree: the sound, the rounds left out of the 50 that Gun
  // loads, and the trigger's own counter P.
  EXPECT_EQ(g.world().state<game::bulletsNo>().Bullets, 50 - static_cast<int>(c.shots));
  EXPECT_EQ(g.world().state<game::mguntrigger>().P, static_cast<int>(c.shots));
  // One release sound for the whole hold, however many shots it fired.
  EXPECT_EQ(g.sim.traced("sound trigger trigger_release").size(), 1u);
  EXPECT_FALSE(g.world().state<game::mguntrigger>().pressed) << "the release ends the press";
  EXPECT_EQ(g.sim.traced("anim MasterParent PistolRecoil t=0 speed=1").size(), c.kicks ? c.shots : 0u);
}

// In half a second with a 0.11 s interval, shots can fall at about 0, 0.11, 0.22, 0.33 and 0.44 s,
// which makes 5. Firing on every second interval leaves 0, 0.22 and 0.44, which makes 3. The ak47
// lever swaps the meaning of the two fire positions.
INSTANTIATE_TEST_SUITE_P(
    Modes, FireModes,
    testing::Values(ModeCase{"semi: one shot per press", "", true, false, 1},
                    ModeCase{"full: every fire interval", "", false, true, 5},
                    ModeCase{"pistol with fullAuto ignores the semi position", R"(, "Pistol": true, "fullAuto": true)",
                             true, false, 5},
                    // The re-arm comes after the interval's own frame, so every second interval fires.
                    ModeCase{"fullAuto re-arms after the interval", R"(, "fullAuto": true)", true, false, 3},
                    ModeCase{"M93 is single whatever the selector and has no recoil clip", R"(, "M93": true)",
                             false, true, 1, false},
                    ModeCase{"ak47 lever: semi position fires on", R"(, "ak47_lock": true)", true, false, 5},
                    ModeCase{"ak47 lever: full position fires once", R"(, "ak47_lock": true)", false, true, 1}));

TEST(Trigger, ReleasingAndPressingAgainWithinTheIntervalWaitsForIt) {
  Gun g(R"(, "fullAuto": true)");
  // Three taps give two shots: one tap falls inside the 0.11 s interval and adds nothing, and the
  // trigger is free again before the end. Letting go early is therefore no way round the fire
  // rate.
  g.sim.run("tap trigger\ntap trigger\nframes 4\ntap trigger");
  EXPECT_EQ(g.shots(), 2u);
}

// The press begins and ends with the finger off the trigger, so a release tied to the trigger's
// own area would be missed and the burst would never stop.
TEST(Trigger, AFingerThatSlidesOntoTheTriggerAndIsLiftedElsewhereStillEndsThePress) {
  Gun g("");
  auto& w = g.world();
  // The lever is taken out of its fire position so that the burst selector alone decides how long
  // the gun fires.
  w.state<game::swipeHoriz>().auto_ = false;
  w.state<game::lock_script_kriss_2>().auto_ = true;  // a long burst runs for as long as the press lasts
  // The finger lands 400 pixels away, slides onto the trigger, stays for 0.3 s and slides off
  // again, still touching the screen.
  g.sim.run("down trigger 0 400\nmove 0 -400\nseconds 0.3\nmove 0 400\nframes 2");
  const std::size_t fired = g.shots();
  // More than one shot proves that a burst was running; otherwise the check after the lift would
  // pass without testing anything.
  EXPECT_GE(fired, 2u);
  g.sim.run("up\nseconds 1");
  EXPECT_EQ(g.shots(), fired) << "the burst ends with the lift";
  EXPECT_FALSE(w.state<game::mguntrigger>().pressed);
  EXPECT_EQ(g.sim.traced("sound trigger trigger_release").size(), 1u);
  // The next press fires afresh.
  w.state<game::lock_script_kriss_2>().auto_ = false;
  // Back in semi, the next tap must add exactly one shot. None would mean a press left hanging,
  // and more would mean a burst still alive.
  w.state<game::swipeHoriz>().auto_ = true;
  g.sim.run("tap trigger");
  EXPECT_EQ(g.shots(), fired + 1);
}

// [SECTION] pulls that do not fire

struct DryCase {
  const char* what;
  // These fields replace the ready state that Gun sets up. A row spoils one or more of them, and
  // the last field says how many dry clicks the pull makes.
  bool chambered;
  int bullets;
  bool locked, sniper, panel_open, finger_elsewhere;
  std::size_t clicks;
};

class DryPulls : public testing::TestWithParam<DryCase> {};

TEST_P(DryPulls, ClickAndFireNothing) {
  const DryCase c = GetParam();
  // The trigger gets a hammer here, and Gun has already cocked it, which the checks at the end
  // rely on.
  Gun g(R"(, "Oroz": true)", c.bullets);
  auto& w = g.world();
  w.state<game::gizmo>().repetiranje = c.chambered;
  w.state<game::swipeHoriz>().locked = c.locked;
  w.state<game::clip_script>().SniperStatic = c.sniper;
  w.state<game::PanelUp>().panelOpen = c.panel_open;
  // The finger is held on another part, the magazine, and not on the trigger; the trigger has to
  // notice that by itself.
  w.state<game::clip_script>().prstDole = c.finger_elsewhere;
  g.sim.run("hold trigger 0.3");
  EXPECT_EQ(g.shots(), 0u);
  EXPECT_EQ(g.clicks(), c.clicks);
  // A pull that does not fire must not cost a round either.
  EXPECT_EQ(w.state<game::bulletsNo>().Bullets, c.bullets);
  // With a finger elsewhere the pull is ignored as a whole, without even a click, so the hammer
  // checks do not apply.
  if (c.finger_elsewhere) return;
  // A cocked hammer falls on the empty pull.
  EXPECT_EQ(g.sim.traced("anim Oroz orozFwd").size(), 1u);
  // The hammer has to be down in the state as well as in the animation, or the next pull would
  // take it for cocked.
  EXPECT_FALSE(w.state<game::orozS>().cocked);
}

// The rows differ from a firing pull by as little as possible. The sniper row with the lid open
// has a chambered round and the safety off, so the lid is what stops it, and it clicks once where
// the empty sniper clicks twice.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DryPulls,
    testing::Values(DryCase{"no round chambered", false, 10, false, false, false, false, 1},
                    DryCase{"magazine empty", true, 0, false, false, false, false, 1},
                    DryCase{"safety on", true, 10, true, false, false, false, 1},
                    DryCase{"sniper clicks twice", false, 10, false, true, false, false, 2},
                    DryCase{"sniper with its lid open", true, 10, false, true, true, false, 1},
                    DryCase{"a finger on the magazine blocks the trigger", true, 10, false, false, false, true, 0}));

// Describes a pull with the hammer down: the shots it yields and the trigger clip it plays. The
// clip tells a trigger that works the hammer from one that does not.
struct HammerPullCase {
  const char* what;
  const char* trigger;
  std::size_t shots;
  const char* trigger_clip;
};

class UncockedHammer : public testing::TestWithParam<HammerPullCase> {};

TEST_P(UncockedHammer, FiresOnlyWithDoubleAction) {
  const HammerPullCase c = GetParam();
  Gun g(c.trigger);
  // Undoes the cocking done by Gun. The round is chambered and the safety is off, so the hammer is
  // the one thing left that can prevent the shot.
  g.world().state<game::orozS>().cocked = false;
  g.sim.run("hold trigger 0.5");
  EXPECT_EQ(g.shots(), c.shots);
  EXPECT_EQ(g.sim.traced(std::string("anim trigger ") + c.trigger_clip).size(), 1u);
}

// The third row plays the same trigger clip as double action yet fires nothing, so the clip alone
// is no sign of a shot.
INSTANTIATE_TEST_SUITE_P(Hammers, UncockedHammer,
                         testing::Values(HammerPullCase{"single action", R"(, "Oroz": true)", 0, "triggerOdPolaDoKraja"},
                                         HammerPullCase{"double action cocks and fires",
                                                        R"(, "Oroz": true, "doubleAction": true)", 1, "trigger_back"},
                                         HammerPullCase{"paintball-3 pull works the hammer but cannot fire",
                                                        R"(, "Oroz": true, "PaintballGun_3": true)", 0,
                                                        "trigger_back"}));

// [SECTION] the kick and the slide of each shot

struct KickCase {
  const char* what;
  const char* trigger;
  const char* recoil;  // the recoil clip line, or null for none
};

class Recoil : public testing::TestWithParam<KickCase> {};

TEST_P(Recoil, TheFirstModelFlagInTableOrderChoosesTheClip) {
  const KickCase c = GetParam();
  Gun g(c.trigger);
  g.sim.run("tap trigger");
  // Asserted first, because a gun that did not fire would also show no kick and the rows without a
  // recoil clip would pass for the wrong reason.
  ASSERT_EQ(g.shots(), 1u);
  // Takes in any clip played on MasterParent, so a second kick from another model flag would be
  // caught as well.
  const auto kicks = g.sim.traced("anim MasterParent ");
  if (!c.recoil) {
    EXPECT_TRUE(kicks.empty());
    return;
  }
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0], std::string("anim MasterParent ") + c.recoil);
}

// The order of the flags in the JSON does not matter: M1911 is written before Webley, yet Webley's
// clip plays. In the same way M93 suppresses the kick even with ak47 set. A new model flag
// therefore needs its place in the order chosen with care.
INSTANTIATE_TEST_SUITE_P(
    Models, Recoil,
    testing::Values(KickCase{"no model flag", "", "PistolRecoil t=0 speed=1"},
                    KickCase{"M9 22 is the quicker pistol kick", R"(, "M9_22": true)", "PistolRecoil t=0 speed=1.5"},
                    KickCase{"M1911", R"(, "M1911": true)", "m1911_recoil_back t=0 speed=1.1"},
                    KickCase{"Webley comes before M1911", R"(, "M1911": true, "Webley": true)",
                             "webley_recoil t=0 speed=1"},
                    KickCase{"ak47 kicks slower", R"(, "ak47": true, "springfild": true)", "ak47_recoil t=0 speed=0.7"},
                    KickCase{"M93 has none, whatever follows", R"(, "M93": true, "ak47": true)", nullptr}));

// An empty `motion` means that neither the slide nor the handle may move.
struct SlideCase {
  const char* what;
  const char* trigger;
  std::vector<std::string> motion;  // slide and handle clips of one shot, in order
};

class SlideMotion : public testing::TestWithParam<SlideCase> {};

TEST_P(SlideMotion, EachShotRunsTheSlideBackAndForward) {
  const SlideCase c = GetParam();
  Gun g(c.trigger);
  // The forward stroke follows the backward one, so the test waits half a second for both to be
  // traced.
  g.sim.run("tap trigger\nseconds 0.5");
  ASSERT_EQ(g.shots(), 1u);
  std::vector<std::string> motion;
  // The prefix matches both rel_panel and rel_button, which keeps their lines in one sequence.
  // Cutting 5 characters removes "anim " and leaves the object, the clip, the start and the speed.
  for (const auto& line : g.sim.traced("anim rel_")) motion.push_back(line.substr(5));
  EXPECT_EQ(motion, c.motion);
}

// A slide that moves by itself uses one clip both ways: it starts at t=1 with a negative speed to
// come forward again. The handle has a separate clip for each direction, so both of its lines
// start at t=0. With panelAnim the pistol uses the slide's clip, only more slowly than a rifle
// does.
INSTANTIATE_TEST_SUITE_P(
    Actions, SlideMotion,
    testing::Values(
        SlideCase{"fixed barrel", "", {"rel_panel rel_panel t=0 speed=3.3", "rel_panel rel_panel t=1 speed=-2.5"}},
        SlideCase{"rifle bolt", R"(, "BoltBack": true)",
                  {"rel_panel rel_panel t=0 speed=3.3", "rel_panel rel_panel t=1 speed=-2.5"}},
        SlideCase{"pistol slide worked through the handle", R"(, "BoltBack": true, "Pistol": true)",
                  {"rel_button rel_part_back2 t=0 speed=1", "rel_button rel_part_fwd2 t=0 speed=1"}},
        SlideCase{"pistol slide of its own", R"(, "BoltBack": true, "Pistol": true, "panelAnim": true)",
                  {"rel_panel rel_panel t=0 speed=1.3", "rel_panel rel_panel t=1 speed=-1"}},
        SlideCase{"M93", R"(, "M93": true)", {}}));

TEST(Trigger, DoubleActionCocksTheHammerThenLetsItFallAndWaitShellsCocksItAgain) {
  Gun g(R"(, "Oroz": true, "doubleAction": true)");
  // With the hammer down, the pull itself has to raise it, which is the first movement expected
  // below.
  g.world().state<game::orozS>().cocked = false;
  g.sim.run("hold trigger 0.5");
  // The pull drops the hammer and the shot drops it again in the same frame; what shows is one fall.
  std::vector<std::string> hammer;
  // "anim Oroz " is 10 characters long, so the state name runs from there to the next space: "anim
  // Oroz orozFwd t=0" gives "orozFwd".
  for (const auto& line : g.sim.traced("anim Oroz ")) {
    std::string state = line.substr(10, line.find(' ', 10) - 10);
    // Skips a state equal to the one before it, which folds the two falls of the same frame into
    // one entry. A state that returns later is still recorded.
    if (hammer.empty() || hammer.back() != state) hammer.push_back(state);
  }
  // Raised slowly by the pull, dropped by the shot, then thrown back by the action. The last step
  // is what leaves the hammer cocked for the next shot.
  EXPECT_EQ(hammer, (std::vector<std::string>{"orozBackSlow", "orozFwd", "orozBack"}));
  EXPECT_EQ(g.shots(), 1u);
  EXPECT_TRUE(g.world().state<game::orozS>().cocked);
}

// In double action the shot comes after the hammer has been raised, so a short tap is over before
// the gun fires. That late shot must still finish the press properly.
TEST(Trigger, AQuickDoubleActionTapDoesNotLeaveTheNextPressDead) {
  Gun g(R"(, "Oroz": true, "doubleAction": true)");
  g.world().state<game::orozS>().cocked = false;
  g.sim.run("tap trigger\nseconds 0.5");  // released before the hammer falls
  EXPECT_EQ(g.shots(), 1u);
  // Each further tap has to add one shot. If the first had left the trigger thinking it was still
  // pressed, the count would stay at 1.
  g.sim.run("tap trigger\nseconds 0.5\ntap trigger\nseconds 0.5");
  EXPECT_EQ(g.shots(), 3u);
}

// [SECTION] the last round

struct LastRoundCase {
  const char* what;
  // With unlimited ammunition the same single shot must leave the gun ready to fire again.
  bool unlimited;
};

class LastRound : public testing::TestWithParam<LastRoundCase> {};

TEST_P(LastRound, HoldsTheBoltOpenUnlessAmmunitionIsUnlimited) {
  const LastRoundCase c = GetParam();
  // One round is loaded, so the first shot is also the last. BoltBack and slideRelease give the
  // gun a bolt to hold open and a catch to hold it.
  Gun g(R"(, "BoltBack": true, "slideRelease": true)", 1);
  auto& w = g.world();
  w.state<game::main_init>()._unlimitAmmo = c.unlimited;
  w.find("gui_bullets")->get<game::bulletsNo>()->brojMetkova = 1;  // so the first shot already earns the smoke
  // One frame passes between changing the settings and pulling the trigger.
  g.sim.run("frames 1\nhold trigger 0.3");
  EXPECT_EQ(g.shots(), 1u);
  auto& s = w.state<game::mguntrigger>();
  // The position is read after the hold, when the slide has had time to return if it is going to.
  const auto slide = g.sim.object("slide")["local_position"];
  if (c.unlimited) {
    // The round is not used up: the count stays at 1, the chamber stays loaded and the slide is
    // back at 0.
    EXPECT_EQ(w.state<game::bulletsNo>().Bullets, 1);
    EXPECT_TRUE(w.state<game::gizmo>().repetiranje);
    EXPECT_FALSE(s.zadnjiMetak);
    EXPECT_FLOAT_EQ(slide[0].get<float>(), 0.f);
    return;
  }
  EXPECT_EQ(w.state<game::bulletsNo>().Bullets, 0);
  EXPECT_FALSE(w.state<game::gizmo>().repetiranje);
  EXPECT_TRUE(s.zadnjiMetak);
  // The handle's XlockMax is 0.5 in the template, and 0.5 + 0.1 = 0.6. Changing that field in the
  // template changes this number too.
  EXPECT_FLOAT_EQ(slide[0].get<float>(), 0.6f) << "held at the handle's rear stop plus 0.1";
  EXPECT_EQ(g.sim.traced("anim slideRel slideUp").size(), 1u);
  EXPECT_EQ(g.sim.traced("sound trigger bolt_catch").size(), 1u);
  EXPECT_EQ(g.sim.traced("particles smoke").size(), 1u);
  // A second pull on the open bolt clicks and does not fire. The total of one click also shows
  // that the first hold, which went on after its shot, made none.
  g.sim.run("hold trigger 0.3");
  EXPECT_EQ(g.shots(), 1u);
  EXPECT_EQ(g.clicks(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ammunition, LastRound,
                         testing::Values(LastRoundCase{"counted", false}, LastRoundCase{"unlimited", true}));

// [SECTION] the magazine tint

struct TintCase {
  const char* what;
  bool gun17;
  // This goes into BrojacMetkova and `panel_count` into pom_gun_17_brojac. The two counters are
  // separate, so a row can put the magazine and the round panel at unrelated points.
  int shots_before;
  int panel_count;
  bool tints;
  const char* round_off;  // the panel round switched off, or null
};

class MagazineTint : public testing::TestWithParam<TintCase> {};

TEST_P(MagazineTint, TheMagazineEmptiesAtItsSizeWhateverTheCounterSays) {
  const TintCase c = GetParam();
  // Gun loads 50 rounds in both cases, so a magazine that counts as empty here does so by the
  // number of shots fired and not by the rounds left.
  Gun g(c.gun17 ? R"(, "PaintballGun17": true)" : "");
  auto& s = g.world().state<game::mguntrigger>();
  s.BrojacMetkova = c.shots_before;
  s.pom_gun_17_brojac = c.panel_count;
  g.sim.run("tap trigger");
  EXPECT_EQ(g.shots(), 1u);
  EXPECT_EQ(s.promeniBojuSarzera, c.tints);
  EXPECT_EQ(g.sim.traced("sprite clip colour=50,115,225,255").size(), c.tints ? 1u : 0u);
  // The tint and the empty chamber go together: a magazine that changes colour also leaves the gun
  // with no round to fire.
  EXPECT_EQ(g.world().state<game::gizmo>().repetiranje, !c.tints);
  // Only gun 17 advances the panel counter; on other guns it must stay as it was.
  EXPECT_EQ(s.pom_gun_17_brojac, c.panel_count + (c.gun17 ? 1 : 0));
  // All four panel rounds are checked, so switching off a wrong one fails as surely as leaving the
  // right one on.
  for (const char* r : {"r0", "r1", "r2", "r3"})
    EXPECT_EQ(g.sim.object(r)["active"].get<bool>(), !(c.round_off && std::string(r) == c.round_off)) << r;
  // A tinted magazine does not fire again, though the counter still shows rounds.
  g.sim.run("frames 10\ntap trigger");
  // The ten frames let the fire interval run out, so the second tap is refused because of the
  // magazine and not because it came too soon.
  EXPECT_EQ(g.shots(), c.tints ? 1u : 2u);
}

// The template's brojMetkova is 200, and the tint comes as the shot count reaches 200 or 400,
// while 199 leaves the magazine alone. Gun 17 tints at 10 in spite of the 200. On its panel the
// 14th count switches off r3 and the first switches off r0.
INSTANTIATE_TEST_SUITE_P(Guns, MagazineTint,
                         testing::Values(TintCase{"199 shots before", false, 199, 0, true, nullptr},
                                         TintCase{"198 shots before", false, 198, 0, false, nullptr},
                                         TintCase{"399 shots before", false, 399, 0, true, nullptr},
                                         TintCase{"gun 17 at its tenth shot", true, 9, 13, true, "r3"},
                                         TintCase{"gun 17 at its fifth", true, 4, 0, false, "r0"}));

// [SECTION] visible rounds and round colour

struct RoundsCase {
  // The count as it stands once the shot has been taken off, which is what the event sees.
  int bullets_after;
  std::vector<int> hidden;
};

class VisibleRounds : public testing::TestWithParam<RoundsCase> {};

// No shot is fired: the flags and the count are set by hand and the event is sent straight to the
// trigger, so a row can start from any count.
TEST_P(VisibleRounds, ARoundsEventHidesTheRoundsThatLeftAndTurnsTheSpring) {
  const RoundsCase c = GetParam();
  Gun g(R"(, "Transp": true)");
  auto& w = g.world();
  // The magazine is marked as in place and the hiding of rounds as due before the event arrives.
  w.state<game::clip_script>().clipGore = true;
  w.state<game::mguntrigger>().gasiti = true;
  w.state<game::bulletsNo>().Bullets = c.bullets_after;
  w.send_message(w.find("trigger"), "GasiMetkove", {}, true);
  std::vector<int> hidden;
  // "sprite MetakT" has 13 characters, so the number starts there, and stoi stops at the space
  // after it: "sprite MetakT24 hidden" gives 24. Lines about a round that is not hidden are
  // skipped.
  for (const auto& line : g.sim.traced("sprite MetakT"))
    if (line.ends_with(" hidden")) hidden.push_back(std::stoi(line.substr(13)));
  EXPECT_EQ(hidden, c.hidden);
  // Angles are reported from 0 to 360, so a turn of -1.3 degrees reads as 358.7.
  EXPECT_FLOAT_EQ(g.sim.object("spring")["rotation_z"].get<float>(), 360.f - 1.3f);
}

// No single formula gives these lists. A count of 23 hides just the next round, 25 hides the next
// three, and 27 hides 27 itself with 28 and 29. A full count of 30 hides nothing. Any change to
// the rule has to be checked against each row.
INSTANTIATE_TEST_SUITE_P(Counts, VisibleRounds,
                         testing::Values(RoundsCase{0, {1}}, RoundsCase{23, {24}}, RoundsCase{24, {25, 26}},
                                         RoundsCase{25, {26, 27, 28}}, RoundsCase{27, {27, 28, 29}},
                                         RoundsCase{28, {29, 30}}, RoundsCase{29, {30}}, RoundsCase{30, {}}));

TEST(VisibleRounds, UnlimitedAmmunitionLeavesTheSpringAlone) {
  Gun g(R"(, "Transp": true)");
  auto& w = g.world();
  w.state<game::clip_script>().clipGore = true;
  w.state<game::main_init>()._unlimitAmmo = true;
  g.sim.run("tap trigger");
  // Shows that a shot really was made; without it the spring would stay still for a reason that
  // has nothing to do with ammunition.
  EXPECT_TRUE(w.state<game::mguntrigger>().pucao);
  w.state<game::mguntrigger>().gasiti = true;
  // The same event that turns the spring by 1.3 degrees in the counted case must leave it at 0
  // here.
  w.send_message(w.find("trigger"), "GasiMetkove", {}, true);
  EXPECT_FLOAT_EQ(g.sim.object("spring")["rotation_z"].get<float>(), 0.f);
}

// Pairs a stored colour number with the sprite that the flying round ends up with.
struct ColourCase {
  int colour;
  const char* sprite;  // null: unchanged
};

class RoundColour : public testing::TestWithParam<ColourCase> {};

TEST_P(RoundColour, TheFlyingRoundTakesTheGunsPaint) {
  const ColourCase c = GetParam();
  Gun g("");
  // The key ends in 0, the menu position of the test gun. The colour is stored after the gun has
  // opened, so the shot has to pick up the current value.
  g.sim.run("store-int IndexColor_0 " + std::to_string(c.colour) + "\ntap trigger");
  EXPECT_EQ(g.shots(), 1u);
  // A round whose sprite was never set may be reported as null or as an empty name; the unchanged
  // case accepts either.
  const auto sprite = g.sim.object("metak")["sprite"]["name"];
  if (c.sprite)
    EXPECT_EQ(sprite, c.sprite);
  else
    EXPECT_TRUE(sprite.is_null() || sprite == "") << sprite;
  // The round flies in each case, also when its colour has no sprite.
  EXPECT_EQ(g.sim.traced("anim metak metak").size(), 1u);
}

// The template lists three textures: panel, bar_back and bar_fill. Colour 3 takes the third, so
// colours count from 1. Colours 0 and -4 fall back to the first, and 15 lies past the end and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Colours, RoundColour,
                         testing::Values(ColourCase{0, "ui/panel"}, ColourCase{1, "ui/panel"},
                                         ColourCase{3, "ui/bar_fill"}, ColourCase{15, nullptr},
                                         ColourCase{-4, "ui/panel"}));

// [SECTION] the hammer

TEST(Hammer, TapsCockAndLowerItAndMoveTheTriggerToHalfTravel) {
  // The bullet count is spelled out only to reach the third argument, which gives the hammer its
  // triger_hammer field.
  Gun g("", 50, R"(, "triger_hammer": true)");
  auto& w = g.world();
  w.state<game::orozS>().cocked = false;
  // The first half cocks the hammer with a finger. The second lowers it with a LockState message,
  // so both ways in are shown to work the same toggle.
  g.sim.run("tap Oroz");
  EXPECT_TRUE(w.state<game::orozS>().cocked);
  g.sim.run("frames 2");
  w.send_message(w.find("Oroz"), "LockState", {}, true);
  EXPECT_FALSE(w.state<game::orozS>().cocked);
  EXPECT_EQ(g.sim.traced("anim Oroz orozBack t=0").size(), 1u);
  EXPECT_EQ(g.sim.traced("anim Oroz orozFwdSlow").size(), 1u);
  EXPECT_EQ(g.sim.traced("anim trigger triggerDoPola").size(), 1u);
  EXPECT_EQ(g.sim.traced("anim trigger triggerOdPola").size(), 1u);
  // Two sounds for one cocking and one lowering: the same sound serves both directions.
  EXPECT_EQ(g.sim.traced("sound Oroz hammer_cock").size(), 2u);

  // After the last round the hammer only clicks.
  w.state<game::mguntrigger>().zadnjiMetak = true;
  g.sim.run("tap Oroz");
  EXPECT_FALSE(w.state<game::orozS>().cocked);
  EXPECT_EQ(g.sim.traced("sound Oroz hammer_cock").size(), 3u);
  // Still the two clips from before: the refused tap made the third sound but moved nothing.
  EXPECT_EQ(g.sim.traced("anim Oroz").size(), 2u);
}

// [SECTION] bursts

struct BurstCase {
  const char* what;
  // `two` selects the two-round burst and `longer` the one that runs as long as the press does.
  bool two, longer;
  std::size_t shots;
};

class Bursts : public testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, TheBurstSelectorAddsItsShotsToThePress) {
  const BurstCase c = GetParam();
  Gun g("");
  // The burst selector stands in for the lever, which is then in neither fire position.
  g.world().state<game::swipeHoriz>().auto_ = false;
  g.world().state<game::lock_script_kriss_2>().two = c.two;
  g.world().state<game::lock_script_kriss_2>().auto_ = c.longer;
  // The extra second after the release gives a burst that fails to stop the time to show itself in
  // the count.
  g.sim.run("hold trigger 0.5\nseconds 1");
  EXPECT_EQ(g.shots(), c.shots);
}

// The short burst stops at 2 + 1 = 3 although the trigger is held for much longer. The long one
// reaches 6 in half a second, one more than full automatic fire manages in the same hold.
INSTANTIATE_TEST_SUITE_P(Selector, Bursts,
                         testing::Values(BurstCase{"two-round burst and the press's own shot", true, false, 3},
                                         BurstCase{"long burst runs while held", false, true, 6}));

// [SECTION] the shot sound's backdrop

struct BackdropCase {
  const char* what;
  int flag;  // settings element set, or -1
  const char* group;
};

class ShotSoundBackdrop : public testing::TestWithParam<BackdropCase> {};

TEST_P(ShotSoundBackdrop, TheOutdoorBackdropsSendTheShotThroughTheForestGroup) {
  const BackdropCase c = GetParam();
  // SndEfekti switches the choice of group on, and the two names are what the sound player's group
  // is compared with below.
  Gun g(R"(, "SndEfekti": true, "Forest": "Forest", "DefaultEff": "DefaultEff")");
  auto& w = g.world();
  auto& flags = w.state<game::main_init>().checkKontrole_b;
  // Twenty cleared entries make room for the indices used here and make sure that no other setting
  // is on. A flag of -1 then leaves them all off.
  flags.assign(20, false);
  if (c.flag >= 0) flags[static_cast<std::size_t>(c.flag)] = true;
  eng::Object* trigger = w.find("trigger");
  auto* player = trigger->get<eng::SoundSource>();
  // A name that neither choice can produce, so it is plain whether the group has been picked yet.
  player->group = "none yet";
  // Hiding the trigger and showing it again starts the choice anew, now with the flags set above.
  // The one made when the gun opened came before them.
  trigger->set_active(false);
  trigger->set_active(true);
  g.sim.run("seconds 0.4");
  EXPECT_EQ(player->group, "none yet") << "chosen half a second after the trigger shows";
  // 0.4 + 0.2 = 0.6 s since the trigger was shown, just past the half second.
  g.sim.run("seconds 0.2");
  EXPECT_EQ(player->group, c.group);
}

// Index 13 sits right next to the two outdoor ones, so it catches a range that begins one too
// early.
INSTANTIATE_TEST_SUITE_P(Settings, ShotSoundBackdrop,
                         testing::Values(BackdropCase{"indoors", -1, "DefaultEff"},
                                         BackdropCase{"forest", 14, "Forest"},
                                         BackdropCase{"second outdoor backdrop", 15, "Forest"},
                                         BackdropCase{"another setting", 13, "DefaultEff"}));

// [SECTION] the tilt

TEST(Trigger, EachShotKicksTheGunAndLetsItSettle) {
  Gun g("");
  // The finger stays down, so the gun is looked at in the middle of its kick, before it has had
  // time to settle.
  g.sim.run("down trigger\nframes 3");
  // `rotate` is the angle the gun leans towards, not the angle it has reached, which is why the
  // object's own rotation is checked as well.
  EXPECT_FLOAT_EQ(g.world().state<game::shakeRotate>().rotate, 0.7f);
  EXPECT_GT(g.sim.object("Rotate")["rotation_z"].get<float>(), 0.f);
  g.sim.run("up\nseconds 1");
  EXPECT_FLOAT_EQ(g.world().state<game::shakeRotate>().rotate, 0.f);
  // Once settled, the easing rate is 0.04 and the target is 0, so the gun rests level until the
  // next shot.
  EXPECT_FLOAT_EQ(g.world().state<game::shakeRotate>().rotateFloat, 0.04f);
}

// One frame of easing under a given set of switches. `rate` is the share of the remaining angle
// covered in a frame.
struct TiltCase {
  const char* what;
  bool slow, mirror, rotate_present;
  float rate;
  float after_one_frame;  // rotation_z after a frame towards 10 degrees
};

class Tilt : public testing::TestWithParam<TiltCase> {};

TEST_P(Tilt, EasesTowardsTheTargetAShareEachFrame) {
  const TiltCase c = GetParam();
  Gun g("");
  auto& w = g.world();
  w.find("Rotate")->get<game::shakeRotate>()->mirror = c.mirror;
  // The object keeps its component and merely changes its name, so what this removes is the lookup
  // by the name "Rotate".
  if (!c.rotate_present) w.find("Rotate")->set_name("Tilted");
  auto& tilt = w.state<game::shakeRotate>();
  tilt.slowMotion = c.slow;
  // The state is written directly and no shot is fired, so nothing else moves the target during
  // the one frame that is measured.
  tilt.rotate = 10;
  tilt.rotateFloat = c.rate;
  g.sim.run("frames 1");
  // After a rename the same object has to be asked for by its new name.
  EXPECT_NEAR(g.sim.object(c.rotate_present ? "Rotate" : "Tilted")["rotation_z"].get<float>(), c.after_one_frame,
              1e-3);
}

// From 0 towards 10 at a rate of 0.5 gives 5 in one frame, and mirrored -5, which reads as 355.
// Slow motion replaces the given rate by 0.04, so 10 * 0.04 = 0.4 whether the rate is 0.2 or 0.5,
// and it leans the same way with the mirror on.
INSTANTIATE_TEST_SUITE_P(Settings, Tilt,
                         testing::Values(TiltCase{"half way", false, false, true, 0.5f, 5},
                                         TiltCase{"slow motion eases at 0.04", true, false, true, 0.2f, 0.4f},
                                         TiltCase{"mirrored leans the other way", false, true, true, 0.5f, 355},
                                         TiltCase{"slow motion ignores the mirror", true, true, true, 0.5f, 0.4f},
                                         TiltCase{"no Rotate object, no tilt", false, false, false, 0.5f, 0}));

}  // namespace
