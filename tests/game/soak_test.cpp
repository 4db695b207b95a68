// Every gun a user can open (the catalogue's and the shelf's) under a seeded storm of taps, holds and swipes on its
// parts, toolbar presses and shakes, pass after pass. Checked at every frame: every round count stays within 0 and
// its capacity plus the round in the chamber, and once no finger is on the screen no part still holds one. After
// every pass the gun is readied and fires again; after the first pass the heap and the scene stay flat.
// PAINTBALL_SOAK_MINUTES sets the simulated minutes per gun (3 by default; 60 is the hour on demand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "apps/runtime/runtime.hpp"
#include "engine/box_collider.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/shelf_catalogue.hpp"
#include "game/models/model_counter.hpp"
#include "game/register_components.hpp"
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

/// Every gun a user can open: the catalogue's, then the shelf's.
std::vector<std::string> openable_guns() {
  std::vector<std::string> guns;
  for (int g = 0; g < game::kGunCount; ++g) guns.emplace_back(game::gun_name(g));
  eng::Registry registry;
  game::register_components(registry);
  eng::Resources resources(app::Runtime::default_content_dir(), registry);
  for (const game::ShelfGun& gun : game::shelf_guns(resources)) guns.push_back(gun.name);
  return guns;
}

bool showing(Sim& sim, const std::string& name) {
  const auto o = sim.object(name);
  return !o.is_null() && o["active_in_hierarchy"] == true;
}

/// The parts of the gun on screen that take a finger now (of a full and an empty magazine, the one shown).
std::vector<const eng::Object*> touchable_parts(Sim& sim) {
  std::vector<const eng::Object*> parts;
  std::vector<const eng::Object*> open = {sim.world().find("MasterParent")};
  while (!open.empty()) {
    const eng::Object* o = open.back();
    open.pop_back();
    if (o == nullptr) continue;
    for (const eng::Object* child : o->children()) open.push_back(child);
    if (o->get<eng::BoxCollider>() != nullptr && o->active_in_hierarchy()) parts.push_back(o);
  }
  return parts;
}

/// What a restless user can do to the gun on screen: tap, hold and swipe each part that takes a finger, press the
/// toolbar buttons shown, shake the phone, wait.
std::vector<std::string> actions_for(Sim& sim) {
  std::vector<std::string> a = {"shake", "frames 3", "seconds 0.5", "hold btn_gun_meny_1 0.3"};
  for (const eng::Object* o : touchable_parts(sim)) {
    for (const char* how : {"tap ", "hold ", "swipe "}) {
      const std::string part = how + o->name();
      if (std::string(how) == "hold ") a.push_back(part + " 0.4");
      else if (std::string(how) == "swipe ")
        for (const char* dir : {" up", " down", " left", " right"}) a.push_back(part + dir);
      else a.push_back(part);
    }
  }
  for (int i = 1; i <= 9; ++i)
    if (showing(sim, "btn_gun_meny_" + std::to_string(i))) a.push_back("tap btn_gun_meny_" + std::to_string(i));
  return a;
}

/// Every round counter of every kind of gun, with its capacity.
std::vector<std::pair<int, int>> counters(eng::World& w) {
  using game::family::Model;
  return {{w.state<game::bulletsNo>().Bullets, w.state<game::bulletsNo>().max_bullets},
          {w.state<game::ModelCounter<Model::ak>>().Bullets, w.state<game::ModelCounter<Model::ak>>().max_bullets},
          {w.state<game::ModelCounter<Model::m4a1>>().Bullets, w.state<game::ModelCounter<Model::m4a1>>().max_bullets},
          {w.state<game::ModelCounter<Model::de>>().Bullets, w.state<game::ModelCounter<Model::de>>().max_bullets},
          {w.state<game::ModelCounter<Model::p250>>().Bullets, w.state<game::ModelCounter<Model::p250>>().max_bullets},
          {w.state<game::ModelCounter<Model::st>>().Bullets, w.state<game::ModelCounter<Model::st>>().max_bullets}};
}

/// The first broken rule of a frame, or nothing.
std::string frame_fault(eng::World& w, bool no_finger) {
  for (const auto& [count, capacity] : counters(w)) {
    if (count < 0) return "a count is " + std::to_string(count);
    if (capacity > 0 && count > capacity + 1)
      return "a count of " + std::to_string(count) + " is over the capacity " + std::to_string(capacity);
  }
  // Every part's finger flag is a class-wide field named prstDole.
  if (no_finger) {
    const std::string state = w.state_json();
    if (const auto at = state.find("prstDole\":true"); at != std::string::npos) {
      const auto key = state.rfind('"', at) + 1;
      return "with no finger down, " + state.substr(key, at - key) + "prstDole is still set";
    }
  }
  return {};
}

std::size_t shots(Sim& sim) {
  std::size_t n = 0;
  for (const auto& line : sim.traced("sound "))
    if (line.find(" shot_") != std::string::npos) ++n;
  return n;
}

/// The gun's parts by what their components make of them: the magazine, the handle or slide, the selector, the
/// hammer and the trigger, whatever the kind of gun calls them.
struct Parts {
  std::string magazine, handle, selector, hammer, trigger;
  bool generic = false;  ///< the catalogue's kind of gun (its magazine is a clip_script)
};

Parts parts_of(Sim& sim) {
  Parts parts;
  for (const eng::Object* o : touchable_parts(sim)) {
    for (const auto& c : o->components()) {
      const std::string& kind = c->info().name;
      if (kind == "clip_script") parts.generic = true;
      const auto has = [&](const char* word) { return kind.find(word) != std::string::npos; };
      std::string* role = has("back_trigger") || has("oroz")                 ? &parts.hammer
                          : has("trigger")                                    ? &parts.trigger
                          : has("clip")                                       ? &parts.magazine
                          : has("reload") || has("gizmo")                     ? &parts.handle
                          : has("lock") || has("Lock") || has("swipeHoriz")   ? &parts.selector
                                                                              : nullptr;
      if (role != nullptr && role->empty()) *role = o->name();
    }
  }
  return parts;
}

/// A finger put on a part and dragged along x by `pixels` in steps a hand would make, then lifted.
std::string drag(const std::string& part, int pixels) {
  std::string s = "down " + part + "\n";
  for (int i = 0; i < std::abs(pixels) / 12; ++i) s += pixels < 0 ? "move -12 0\n" : "move 12 0\n";
  return s + "up\nframes 2\n";
}

/// Readies the gun and fires it as a user who does not know its kind would: with the magazine as it is, then
/// tapped out and in, swiped up into place and dropped and seated again; the handle pulled and let go, dragged to
/// its rear stop and forward (a pump, a cord), swiped open and shut (a lever); every position of the selector tried
/// by a tap and by swipes each way; with the hammer as it is and worked. Guns of the catalogue's kind are first
/// readied the way their own tests do. Whether it fired.
bool readies_and_fires(Sim& sim) {
  Parts parts = parts_of(sim);
  if (parts.generic) {
    game_test::ready_gun(sim, showing(sim, "btn_gun_meny_3"));
    parts = parts_of(sim);
  }
  const auto fires = [&] {
    sim.clear_trace();
    sim.run("hold " + parts.trigger + " 0.5\nseconds 0.5");
    return shots(sim) > 0;
  };
  if (fires()) return true;
  const std::string& m = parts.magazine;
  const std::string& h = parts.handle;
  const std::string& s = parts.selector;
  const std::vector<std::string> magazine = {"", "tap " + m, "tap " + m, "swipe " + m + " up",
                                             "swipe " + m + " down\nseconds 1\nswipe " + m + " up"};
  const std::vector<std::string> handle = {"down " + h + "\nup", drag(h, -264) + drag(h, 300),
                                           "swipe " + h + " right\nseconds 0.3\nswipe " + h + " left"};
  const std::vector<std::string> selector = {"tap " + s, "swipe " + s + " left", "swipe " + s + " down",
                                             "swipe " + s + " right", "swipe " + s + " up"};
  for (const std::string& way : magazine) {
    if (m.empty() && !way.empty()) break;
    if (!way.empty()) sim.run(way + "\nseconds 1");
    for (const std::string& stroke : handle) {
      if (!h.empty()) sim.run(stroke + "\nseconds 0.6");
      for (std::size_t position = 0; position <= selector.size(); ++position) {
        if (fires()) return true;
        if (!parts.hammer.empty()) {
          sim.run("tap " + parts.hammer + "\nseconds 0.3");
          if (fires()) return true;
        }
        if (!s.empty() && position < selector.size()) sim.run(selector[position] + "\nseconds 0.3");
      }
      if (h.empty()) break;
    }
  }
  return false;
}

class Soak : public testing::TestWithParam<std::string> {};

TEST_P(Soak, EveryFrameKeepsTheRulesAndEveryPassEndsWithAGunThatFires) {
  const std::string gun = GetParam();
  Sim sim;
  std::string fault;
  std::string done;
  sim.after_frame = [&](bool no_finger) {
    if (fault.empty()) {
      const std::string broken = frame_fault(sim.world(), no_finger);
      if (!broken.empty()) fault = broken + " at " + std::to_string(sim.world().time().real) + " s";
    }
  };
  sim.run("scene main\nstore-int setting_set 2\nopen-gun " + gun + "\nseconds 1");
  const std::vector<std::string> actions = actions_for(sim);
  ASSERT_FALSE(parts_of(sim).trigger.empty()) << "the gun has no trigger to pull";
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(gun)));
  std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);

  const double end = soak_minutes() * 60.0;
  std::size_t first_heap = 0;
  std::size_t first_objects = 0;
  for (int pass = 1; pass == 1 || sim.world().time().real < end; ++pass) {
    // The first pass does everything once, so that every clip and sprite the storm can use is made before the
    // heap is measured.
    const std::size_t count = pass == 1 ? std::max<std::size_t>(actions.size(), kActionsPerPass) : kActionsPerPass;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& action = pass == 1 && i < actions.size() ? actions[i] : actions[pick(random)];
      done += action + "; ";
      sim.run(action + "\nframes 2");
      ASSERT_TRUE(fault.empty()) << "pass " << pass << ": " << fault << " after " << done;
    }
    ASSERT_TRUE(readies_and_fires(sim)) << "pass " << pass << ": no shot after " << done;
    ASSERT_TRUE(fault.empty()) << "pass " << pass << ": " << fault << " after " << done;
    sim.run("seconds 2");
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

INSTANTIATE_TEST_SUITE_P(EveryGun, Soak, testing::ValuesIn(openable_guns()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
