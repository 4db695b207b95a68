// The six per-model markers of the shelf as a user works them: what each selector position lets fire and at what
// rate, the counter at full capacity and after a drop, the pistols' hammers, the slide held open by the last
// round, and the advert each model asks for as its magazine comes out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// What holding the trigger does: nothing, one shot however long it is held, or shots for as long
// as it is held.
enum class Fires { none, one, repeat };

// The object names, sounds and numbers that differ between the models, so that one test body can
// drive them all. A null hammer or flag means the model has no such part, and the tests skip it.
struct Model {
  const char* gun;
  const char *trigger, *magazine, *reload, *lock, *hammer;
  const char* hammer_flag;  ///< the state field of the hammer, for the pistols
  const char* shot;  ///< the shot's sound recipe
  int capacity;
  // Seconds between two shots of a held trigger; it also sets how long the helpers hold it.
  double rate;
  std::vector<Fires> positions;  ///< what each tap of the selector, from safe, lets the trigger fire
  int advert_after;              ///< magazines emptied before the drop that asks for an advert (0: never)
  const char* slide_open_flag;   ///< the state field the last round sets, for the pistols
  const char* lock_clips_on;     ///< the object that plays the selector's clips
  std::vector<const char*> lock_clips;  ///< one a tap, from safe
};

// The order matters: two tests take their model by index, 0 for the generic carbine and 2 for the
// one with the panel. Each positions list ends with none, so a full round of taps comes back to
// safe.
const std::vector<Model> kModels = {
    {"Carbine_Marker", "trigger", "clip", "rel_button", "lock", nullptr, nullptr, "shot_21", 30, 0.12,
     {Fires::one, Fires::repeat, Fires::one, Fires::none}, 0, nullptr,
     "lock", {"locked_semi", "semi_auto", "auto_semi", "semi_locked"}},
    {"Rifle_Marker", "AK_007_trigger", "AK_007_clip_full", "AK_007_reload_part", "AK_007_lock", nullptr, nullptr, "shot_22", 30,
     0.1, {Fires::repeat, Fires::one, Fires::repeat, Fires::none}, 4, nullptr,
     "AK_007_lock", {"ak_mode_locked-auto", "ak_mode_auto-semi", "ak_mode_semi-auto", "ak_mode_auto-locked"}},
    {"Panel_Carbine_Marker", "M4A1_022_trigger", "M4A1_022_clip_full", "M4A1_022_reload_button", "M4A1_022_lock",
     nullptr, nullptr, "shot_23", 30, 0.15, {Fires::repeat, Fires::none}, 3, nullptr,
     "M4A1_022_lock", {"M4A1_safe-fire", "M4A1_fire-safe"}},
    {"Heavy_Pistol_Marker", "de_017_trigger", "de_017_clip_full", "de_017_reload_part", "de_017_lock",
     "de_017_back_trigger", "de_back_trigger.de_trigger", "shot_24", 9, 0.25, {Fires::one, Fires::none}, 2, "de_reload_script.de_reloaded",
     "de_017_reload_part", {"de_lock_off", "de_lock_on"}},
    {"Compact_Pistol_Marker", "p238_028_trigger", "p238_028_clip_empty", "p238_028_reload_part", "p238_028_lock",
     "p238_028_back_trigger", "p250_back_trigger.p250_trigger", "shot_25", 15, 0.15, {Fires::one, Fires::none}, 0, "p250_reload_script.p250_reloaded",
     "p238_028_lock", {"p238_locked_off", "p238_locked_off"}},
    {"Machine_Pistol_Marker", "st_018_trigger", "st_018_clip_empty", "st_018_reload_part", "st_018_lock",
     "st_018_back_trigger", "st_back_trigger.st_trigger", "shot_26", 20, 0.15, {Fires::one, Fires::repeat, Fires::one, Fires::none}, 3,
     "st_reload_script.st_reloaded",
     "st_018_reload_part", {"st_mode_locked-semi", "st_mode_semi-auto", "st_mode_auto-semi", "st_mode_semi-locked"}},
};

// One freshly opened gun in its own simulation, so nothing carries over from one model to the
// next.
class ModelGun {
 public:
  explicit ModelGun(const Model& m) : m_(m) {
    // The setting is stored before the gun opens, and the closing wait lets the opening finish
    // before the first gesture.
    sim.run(std::string("scene main\nstore-int setting_set 2\nopen-gun ") + m.gun + "\nseconds 1.5");
  }
  void run(const std::string& script) { sim.run(script); }
  // The second after the tap is for the magazine to seat itself, which must come before the handle
  // stroke, or there would be no round to chamber. Chambering takes nothing off the counter.
  void load_and_rack() { run(std::string("tap ") + m_.magazine + "\nseconds 1\ndown " + m_.reload + "\nup\nseconds 0.5"); }
  void tap_lock() { run(std::string("tap ") + m_.lock + "\nseconds 0.2"); }
  // The 0.4 s after the release keeps one pull clear of the next and lets its shots reach the
  // trace.
  void hold(double s) { run("hold " + std::string(m_.trigger) + " " + std::to_string(s) + "\nseconds 0.4"); }
  /// Shot times since the trace was last cleared.
  std::vector<double> shots() {
    std::vector<double> at;
    // Each line starts with its time, and stod reads that number and stops at the text after it.
    // The filter on trigger and recipe keeps clicks and other sounds out.
    for (const std::string& line : sim.traced_with_time(std::string("sound ") + m_.trigger + " " + m_.shot))
      at.push_back(std::stod(line));
    return at;
  }
  std::string count() { return sim.object("txt_bullets_num")["text"].get<std::string>(); }
  nlohmann::json state() { return sim.state(); }
  /// Fires the whole magazine the way its selector allows, then takes it out and puts a full one in.
  void empty_and_reload(bool one_a_press) {
    // Expects a loaded, racked gun with the safety off. With one shot a press, each hold outlasts
    // the rate by 0.05 s, so the heavy pistol takes 9 holds of 0.3 s. A repeating gun is held once
    // with half a second to spare: 30 * 0.1 + 0.5 = 3.5 s for the rifle.
    if (one_a_press)
      for (int i = 0; i < m_.capacity; ++i) hold(m_.rate + 0.05);
    else
      hold(m_.capacity * m_.rate + 0.5);
    run(std::string("tap ") + m_.magazine + "\nseconds 0.5");
    load_again();
  }
  void load_again() { run(std::string("tap ") + m_.magazine + "\nseconds 1\ndown " + m_.reload + "\nup\nseconds 0.5"); }

  Sim sim;

 private:
  // Refers to the caller's model and does not own it, so that model must outlive this object; the
  // tests pass entries of kModels, which last for the whole program.
  const Model& m_;
};

TEST(ModelGuns, EachSelectorPositionFiresWhatItShouldAtTheModelsRate) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    g.load_and_rack();
    g.sim.clear_trace();
    // The gun is loaded and racked here, so the safety is the only thing left that can stop it.
    g.hold(0.5);
    EXPECT_TRUE(g.shots().empty()) << "the gun starts safe";
    EXPECT_FALSE(g.sim.traced(std::string("sound ") + m.trigger + " dry_click").empty()) << "a safe pull clicks";
    for (std::size_t p = 0; p < m.positions.size(); ++p) {
      SCOPED_TRACE("position " + std::to_string(p + 1));
      g.tap_lock();
      // Cleared after the selector tap, so only this hold's shots are counted. One magazine lasts
      // through all positions: the rifle fires about 7 + 1 + 7 of its 30 rounds.
      g.sim.clear_trace();
      g.hold(0.7);
      const std::vector<double> at = g.shots();
      switch (m.positions[p]) {
        case Fires::none: EXPECT_TRUE(at.empty()); break;
        // The 0.7 s hold is longer than the slowest rate, 0.25 s, so a repeating gun would have
        // fired again.
        case Fires::one: EXPECT_EQ(at.size(), 1u); break;
        case Fires::repeat:
          ASSERT_GE(at.size(), 3u);
          for (std::size_t i = 1; i < at.size(); ++i) {
            // Shots can only fall on a frame, so a gap may run up to one frame of 1/60 s over the
            // rate: 0.15 s allows 0.15 to about 0.167. The 1e-6 absorbs rounding in the traced
            // times.
            EXPECT_GE(at[i] - at[i - 1], m.rate - 1e-6);
            EXPECT_LE(at[i] - at[i - 1], m.rate + 1.0 / 60 + 1e-6);
          }
          break;
      }
    }
  }
}

TEST(ModelGuns, EachSelectorTapPlaysItsClipAndSound) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    g.sim.clear_trace();
    // As many taps as there are positions, which brings the selector round to safe again.
    for (std::size_t p = 0; p < m.positions.size(); ++p) g.tap_lock();
    std::vector<std::string> played;
    for (const std::string& line : g.sim.traced(std::string("anim ") + m.lock_clips_on + " "))
      played.push_back(line.substr(line.find(' ', 5) + 1, line.find(" t=") - line.find(' ', 5) - 1));
    std::vector<std::string> expected(m.lock_clips.begin(), m.lock_clips.end());
    EXPECT_EQ(played, expected);
    EXPECT_EQ(g.sim.traced(std::string("sound ") + m.lock_clips_on + " selector_click").size(), m.positions.size());
  }
}

TEST(ModelGuns, ThePanelCarbineFiresOnlyWithItsPanelOpen) {
  const Model& m = kModels[2];
  ModelGun g(m);
  g.load_and_rack();
  g.sim.clear_trace();
  g.tap_lock();
  EXPECT_EQ(g.sim.traced("sprite M4A1_022_reload_panel_2 shown").size(), 1u) << "the safety coming off opens the panel";
  EXPECT_EQ(g.sim.traced("sound M4A1_022_reload_panel_1 lid_open").size(), 1u);
  g.run("tap M4A1_022_reload_panel_1\nseconds 0.2");
  EXPECT_FALSE(g.state()["M4A1_panel_open_closed.M4A1_panel_opened"].get<bool>());
  g.sim.clear_trace();
  g.hold(0.5);
  EXPECT_TRUE(g.shots().empty());
  // Loaded, racked and off safe, the gun has no other reason to click, so a second click would
  // mean another check had failed too.
  EXPECT_EQ(g.sim.traced("sound M4A1_022_trigger dry_click").size(), 1u) << "the closed panel is the one reason";
  g.run("tap M4A1_022_reload_panel_1\nseconds 0.2");
  g.sim.clear_trace();
  g.hold(0.5);
  EXPECT_GE(g.shots().size(), 3u);
}

TEST(ModelGuns, RackingALoadedGunThrowsOutTheChamberedRound) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    // The name is made a std::string so that the text is compared and not the two pointers.
    if (m.lock_clips_on == std::string("M4A1_022_lock")) g.tap_lock();  // the port opens with the safety
    g.load_and_rack();
    g.sim.clear_trace();
    // The second stroke: the first chambered a round, and this one throws it out, so a magazine of
    // 30 shows 29/30. The 1.5 s gives the round time to fall and be heard.
    g.run(std::string("down ") + m.reload + "\nup\nseconds 1.5");
    EXPECT_EQ(g.count(), std::to_string(m.capacity - 1) + "/" + std::to_string(m.capacity));
    EXPECT_EQ(g.sim.traced(std::string("sound ") + m.reload + " handle_forward").size(), 1u) << "one stroke, one sound";
    EXPECT_FALSE(g.sim.traced("sound").empty());
    EXPECT_EQ(g.sim.traced(std::string("sound ") + m.reload + " round_fall").size(), 1u) << "the round lands";
  }
}

TEST(ModelGuns, AFlickOffTheHandleLeavesItHomeAndWorkingWhateverTheHammer) {
  // A swipe pulls the handle back and lets it go within a tenth of a second, quicker than the stroke's
  // cross-fade; on the compact pistol a slide left part-way back sat under the cocked hammer, and every later
  // touch on the slide went to the hammer.
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    // Read before anything is touched and later compared exactly, without tolerance, so the handle
    // has to come fully home and not just close to it.
    const auto rest = g.sim.object(m.reload)["local_position"];
    // A cocked hammer is the state in which the swipes could go wrong, so it is set up first.
    if (m.hammer) g.run(std::string("tap ") + m.hammer + "\nseconds 0.2");
    for (const char* dir : {"right", "down", "left", "up"}) {
      g.run(std::string("swipe ") + m.reload + " " + dir + "\nseconds 1");
      EXPECT_EQ(g.sim.object(m.reload)["local_position"], rest) << "after a swipe " << dir;
    }
    // Either way the selector is tapped once before firing; only the place differs, because the
    // panel must be open before this model's handle is worked.
    if (m.lock_clips_on == std::string("M4A1_022_lock")) g.tap_lock();  // the port opens with the safety
    g.load_and_rack();
    if (m.lock_clips_on != std::string("M4A1_022_lock")) g.tap_lock();
    g.sim.clear_trace();
    g.hold(0.3);
    EXPECT_FALSE(g.shots().empty()) << "the handle still chambers a round";
  }
}

TEST(ModelGuns, TheGenericCarbineClicksOncePerReasonItCannotFire) {
  ModelGun g(kModels[0]);
  g.sim.clear_trace();
  // One hold gives all four clicks together and does not repeat them while the trigger stays down.
  // Nothing was loaded or tapped, so every reason applies.
  g.hold(0.3);
  EXPECT_EQ(g.sim.traced("sound trigger dry_click").size(), 4u) << "safe, no magazine, no rounds, nothing chambered";
}

TEST(ModelGuns, TheCounterIsFullOnAFreshMagazineAndKeepsTheChamberedRoundOverADrop) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    const std::string full = std::to_string(m.capacity) + "/" + std::to_string(m.capacity);
    g.run(std::string("tap ") + m.magazine + "\nseconds 1");
    EXPECT_EQ(g.count(), full);
    // With the safety off and the magazine full, only the empty chamber can hold back the shot.
    g.tap_lock();
    g.sim.clear_trace();
    g.hold(0.3);
    EXPECT_TRUE(g.shots().empty()) << "a full magazine leaves the chamber empty until the handle is worked";
    g.run(std::string("down ") + m.reload + "\nup\nseconds 0.5");
    EXPECT_EQ(g.count(), full) << "racking an empty chamber takes no round";
    // The first tap takes the magazine out and leaves 1, and the next puts one in: for a capacity
    // of 30 the counter goes from 1/30 to 31/30.
    g.run(std::string("tap ") + m.magazine + "\nseconds 0.5");
    EXPECT_EQ(g.count(), "1/" + std::to_string(m.capacity)) << "the chambered round stays";
    g.run(std::string("tap ") + m.magazine + "\nseconds 1");
    EXPECT_EQ(g.count(), std::to_string(m.capacity + 1) + "/" + std::to_string(m.capacity));
  }
}

TEST(ModelGuns, ThePistolsLastRoundHoldsTheSlideOpenUntilItIsWorked) {
  for (const Model& m : kModels) {
    if (!m.slide_open_flag) continue;
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    g.load_and_rack();
    g.tap_lock();
    // Each hold fires one round, so the loop ends on the last one, the round that must leave the
    // slide back.
    for (int i = 0; i < m.capacity; ++i) g.hold(m.rate + 0.05);
    EXPECT_EQ(g.count(), "0/" + std::to_string(m.capacity));
    EXPECT_TRUE(g.state()[m.slide_open_flag].get<bool>()) << "the slide stays back";
    g.hold(m.rate + 0.05);
    EXPECT_EQ(g.count(), "0/" + std::to_string(m.capacity)) << "a dry pull takes nothing";
    if (m.lock_clips_on == std::string("p238_028_lock")) {
      g.sim.clear_trace();
      g.run(std::string("tap ") + m.hammer + "\nseconds 0.2");
      EXPECT_TRUE(g.sim.traced(std::string("sound ") + m.hammer).empty()) << "the hammer cannot move on an open slide";
    }
    // The fresh magazine goes in before the slide is worked, so that the slide's return has a
    // round to chamber for the shot below.
    g.run(std::string("tap ") + m.magazine + "\nseconds 0.5\ntap " + m.magazine + "\nseconds 1");
    g.run(std::string("down ") + m.reload + "\nup\nseconds 0.5");
    EXPECT_FALSE(g.state()[m.slide_open_flag].get<bool>()) << "a pull and release sends the slide home";
    g.sim.clear_trace();
    g.hold(m.rate + 0.05);
    EXPECT_EQ(g.shots().size(), 1u) << "onto a chambered round of the fresh magazine";
  }
}

TEST(ModelGuns, EachPistolsHammerCocksAndFallsUnderTheFinger) {
  for (const Model& m : kModels) {
    if (!m.hammer) continue;
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    const std::string flag = m.hammer_flag;
    EXPECT_FALSE(g.state()[flag].get<bool>());
    g.run(std::string("tap ") + m.hammer + "\nseconds 0.2");
    EXPECT_TRUE(g.state()[flag].get<bool>());
    g.run(std::string("tap ") + m.hammer + "\nseconds 0.2");
    EXPECT_FALSE(g.state()[flag].get<bool>());
    // The trace is not cleared after opening, so the count covers both taps: the same sound plays
    // for cocking and for letting down.
    EXPECT_EQ(g.sim.traced(std::string("sound ") + m.hammer + " hammer_cock").size(), 2u);
    // The hammer is down at this point, so the flag can only be set by the handle stroke.
    g.load_and_rack();
    EXPECT_TRUE(g.state()[flag].get<bool>()) << "the slide cocks the hammer";
  }
}

TEST(ModelGuns, TheAdvertComesAtTheModelsThresholdAsTheMagazineComesOut) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.gun);
    ModelGun g(m);
    g.load_and_rack();
    g.tap_lock();
    // One tap has taken the selector off safe, so the first listed position decides how the
    // magazine has to be emptied.
    const bool one_a_press = m.positions[0] == Fires::one;
    // A model that asks for no advert still empties two magazines, to show that none comes.
    const int magazines = m.advert_after ? m.advert_after : 2;
    for (int i = 0; i < magazines; ++i) {
      g.sim.clear_trace();
      g.empty_and_reload(one_a_press);
      // Clearing the trace on each pass ties the advert to one drop: the heavy pistol must ask for
      // nothing after its first magazine and once after its second.
      const bool expected = m.advert_after && i + 1 == m.advert_after;
      EXPECT_EQ(g.sim.traced("host reklama_Home_NoAdmob").size(), expected ? 1u : 0u) << "after magazine " << i + 1;
    }
  }
}

}  // namespace
