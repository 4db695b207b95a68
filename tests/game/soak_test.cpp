// Every gun a user can open under a seeded storm of taps, swipes, holds, shakes and toolbar presses, pass after
// pass. Checked at every frame: the round count stays within 0 and the capacity plus the round in the chamber, and
// once no finger is on the screen no part still holds one. After every pass the gun is readied and fires the
// ordinary way; after the first pass the heap and the scene stay flat.
// PAINTBALL_SOAK_MINUTES sets the simulated minutes per gun (3 by default; 60 is the hour on demand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/controls/SlideRelease.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/gun_catalogue.hpp"
#include "ready_gun.hpp"
#include "sim_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator keeps the count (its header does not come with g++).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using game_test::Sim;

constexpr int kActionsPerPass = 60;

/// Bytes the program has allocated and not freed.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

double soak_minutes() {
  const char* text = std::getenv("PAINTBALL_SOAK_MINUTES");
  return text != nullptr ? std::atof(text) : 3.0;
}

/// Every gun a user can open, by menu position.
std::vector<int> openable_guns() {
  std::vector<int> guns;
  for (int g = 0; g < game::kGunCount; ++g) guns.push_back(g);
  return guns;
}

/// What a restless user can do to gun `g`: its own parts, the shown toolbar buttons, the phone itself.
std::vector<std::string> actions_for(Sim& sim, int g) {
  std::vector<std::string> a = {"tap clip",         "swipe clip up",    "swipe clip down", "tap rel_button",
                                "swipe rel_button left", "tap trigger", "hold trigger 0.4", "shake",
                                "frames 3",         "seconds 0.5"};
  if (sim.object("lock").contains("sprite"))
    for (const char* dir : {"left", "right", "up", "down"}) a.push_back(std::string("swipe lock ") + dir);
  for (const char* lid : {"PanelDown", "PanelUp"})
    if (!sim.object(lid).is_null()) a.push_back(std::string("tap ") + lid);
  for (int i = 1; i <= 9; ++i)
    if (game::shows_toolbar_button(g, i)) a.push_back("tap btn_gun_meny_" + std::to_string(i));
  a.push_back("hold btn_gun_meny_1 0.3");
  return a;
}

/// The first broken rule of a frame, or nothing.
std::string frame_fault(eng::World& w, bool no_finger) {
  const auto& count = w.state<game::bulletsNo>();
  if (count.Bullets < 0) return "the count is " + std::to_string(count.Bullets);
  if (count.max_bullets > 0 && count.Bullets > count.max_bullets + 1)
    return "the count " + std::to_string(count.Bullets) + " is over the capacity " + std::to_string(count.max_bullets);
  if (!no_finger) return {};
  if (w.state<game::swipeHoriz>().prstDole) return "the selector still holds a finger";
  if (w.state<game::gizmo>().prstDole) return "the handle still holds a finger";
  if (w.state<game::clip_script>().prstDole) return "the magazine still holds a finger";
  if (w.state<game::SlideRelease>().prstDole) return "the slide stop still holds a finger";
  return {};
}

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, EveryFrameKeepsTheRulesAndEveryPassEndsWithAGunThatFires) {
  const int g = GetParam();
  Sim sim;
  std::string fault;
  std::string done;
  sim.after_frame = [&](bool no_finger) {
    if (fault.empty()) {
      const std::string broken = frame_fault(sim.world(), no_finger);
      if (!broken.empty()) fault = broken + " at " + std::to_string(sim.world().time().real) + " s";
    }
  };
  sim.run("scene main\nstore-int setting_set 2\nopen-gun " + std::to_string(g) + "\nseconds 1");
  const std::vector<std::string> actions = actions_for(sim, g);
  std::mt19937 random(static_cast<unsigned>(9000 + g));
  std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);

  const double end = soak_minutes() * 60.0;
  std::size_t first_heap = 0;
  std::size_t first_objects = 0;
  for (int pass = 1; pass == 1 || sim.world().time().real < end; ++pass) {
    // The first pass does everything once, so that every clip and sprite it can use is made before the heap is
    // measured.
    for (int i = 0; i < kActionsPerPass; ++i) {
      const std::string& action = pass == 1 && i < static_cast<int>(actions.size()) ? actions[i] : actions[pick(random)];
      done += action + "; ";
      sim.run(action + "\nframes 2");
      ASSERT_TRUE(fault.empty()) << "pass " << pass << ": " << fault << " after " << done;
    }
    game_test::ready_gun(sim, g);
    ASSERT_TRUE(sim.world().state<game::clip_script>().clipGore) << "pass " << pass << ": " << done;
    ASSERT_TRUE(sim.world().state<game::gizmo>().repetiranje) << "pass " << pass << ": " << done;
    const int before = sim.world().state<game::bulletsNo>().Bullets;
    sim.clear_trace();
    sim.run("hold trigger 0.5\nseconds 3");
    ASSERT_GE(sim.traced("sound trigger shot_").size(), 1u) << "pass " << pass << ": " << done;
    ASSERT_LT(sim.world().state<game::bulletsNo>().Bullets, before) << "pass " << pass << ": " << done;
    ASSERT_TRUE(fault.empty()) << "pass " << pass << ": " << fault << " after " << done;
    sim.clear_trace();
    done.clear();

    const std::size_t heap = heap_in_use();
    const std::size_t objects = sim.world().objects().size();
    if (pass == 1) {
      first_heap = heap;
      first_objects = objects;
      continue;
    }
    // Clips and sprites first used now are cached for good; anything more than that is a leak.
    EXPECT_LE(heap, first_heap + 4 * 1024 * 1024) << "pass " << pass << ": the heap grew from " << first_heap;
    EXPECT_LE(objects, first_objects + 16) << "pass " << pass << ": the scene grew from " << first_objects;
    if (heap > first_heap + 4 * 1024 * 1024 || objects > first_objects + 16) break;
  }
}

std::string case_name(const testing::TestParamInfo<int>& info) { return std::string(game::gun_name(info.param)); }

INSTANTIATE_TEST_SUITE_P(EveryGun, Soak, testing::ValuesIn(openable_guns()), case_name);

}  // namespace
