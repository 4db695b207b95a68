// Speed of one frame of game logic while the heaviest transparent-magazine gun of the catalogue fires full-automatic:
// the gun is opened from the real content the way paintball-sim's `open-gun` opens it, and a finger stays on the
// trigger.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"

namespace {

struct TemplateWeight {
  int parts = 0;  ///< objects and components
  bool transparent = false;
};

void weigh(const nlohmann::json& object, TemplateWeight& w) {
  w.parts += 1;
  for (const auto& c : object.value("components", nlohmann::json::array())) {
    w.parts += 1;
    if (c.value("type", "") == "mguntrigger" && c.value("Transp", false)) w.transparent = true;
  }
  for (const auto& child : object.value("children", nlohmann::json::array())) weigh(child, w);
}

/// The catalogue's gun with the most parts, among those with a transparent magazine when there are any.
int heaviest_gun() {
  int best = 0;
  TemplateWeight best_weight;
  for (int g = 0; g < game::kGunCount; ++g) {
    std::ifstream in(app::Runtime::default_content_dir() / "templates/guns" /
                     (std::string(game::gun_name(g)) + ".json"));
    if (!in) continue;
    TemplateWeight w;
    weigh(nlohmann::json::parse(in), w);
    if (std::pair(w.transparent, w.parts) > std::pair(best_weight.transparent, best_weight.parts)) {
      best = g;
      best_weight = w;
    }
  }
  return best;
}

/// A game with a gun open and a finger on its trigger.
struct FiringGun {
  std::ostringstream out;
  std::unique_ptr<app::Runtime> runtime;
  std::unique_ptr<app::ScriptRunner> runner;
  eng::Vec2 finger;
  bool fired = false;  ///< the finger on the trigger fired the gun while it was being set up

  FiringGun() {
    app::RuntimeOptions options;
    options.host = app::HostKind::none;  // as on the desktop
    runtime = std::make_unique<app::Runtime>(options);
    runner = std::make_unique<app::ScriptRunner>(*runtime, 60, out, [this](eng::PlatformInput in) { step(std::move(in)); });
  }

  /// Catalogue gun `gun`, loaded, off safe on full automatic, fired for half a second.
  explicit FiringGun(int gun) : FiringGun() {
    open_view();
    run("open-gun 0");
    // The menu position that shows this gun in the current gun order.
    const auto& order = world().state<game::save_load_GlobalSettings>().vr_Oruzja;
    int position = 0;
    for (std::size_t p = 0; p < order.size(); ++p)
      if (order[p] == gun) position = static_cast<int>(p);
    run("open-gun " + std::to_string(position) + "\nseconds 1");
    load();
    auto& lever = world().state<game::swipeHoriz>();
    lever.locked = false;
    lever.auto_ = false;
    lever.fAutob = true;
    world().state<game::clip_script>().clipGore = true;
    hold_trigger();
  }

  /// The gun view as a player who has chosen the settings once sees it: no settings panel over the gun.
  void open_view() { run("scene main\nstore-int setting_set 2"); }

  void hold_trigger() {
    eng::Object* trigger = world().find(game::part::trigger);
    auto* box = trigger ? trigger->get<eng::BoxCollider>() : nullptr;
    eng::Camera* camera = world().main_camera();
    if (box && camera) finger = camera->world_to_screen(box->world_center());
    const int before = shots();
    run("down trigger\nseconds 0.5");
    fired = shots() > before;
  }

  [[nodiscard]] int shots() { return world().state<game::mguntrigger>().P; }

  eng::World& world() { return runtime->world(); }

  void run(const std::string& script) {
    std::istringstream in(script);
    runner->run(in, "gun_bench");
  }

  /// A full magazine and a worked handle, so that the gun never stops firing.
  void load() {
    auto& rounds = world().state<game::bulletsNo>();
    if (rounds.Bullets < 2) rounds.Bullets = rounds.max_bullets > 1 ? rounds.max_bullets : 200;
    world().state<game::gizmo>().repetiranje = true;
    world().state<game::mguntrigger>().BrojacMetkova = 0;
  }

  /// One frame with the finger resting on the trigger.
  void frame() {
    eng::PlatformInput in;
    eng::Touch t;
    t.position = finger;
    t.phase = eng::TouchPhase::stationary;
    in.touches.push_back(t);
    step(std::move(in));
  }

  /// One frame as the programs run it: the mixer covers the frame's span of time (the sounds that end, end), then
  /// the world steps.
  void step(eng::PlatformInput in) {
    runtime->mixer().advance(800);
    world().step(1.f / 60.f, std::move(in));
  }
};

void BM_FullAutoFrameHeaviestGun(benchmark::State& state) {
  const int gun = heaviest_gun();
  FiringGun g(gun);
  state.SetLabel(std::string(game::gun_name(gun)));
  if (!g.fired) return state.SkipWithError("the gun did not fire");
  const int before = g.shots();
  for (auto _ : state) {
    g.load();
    g.frame();
  }
  const int shots = g.shots() - before;
  state.counters["shots_per_frame"] =
      benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
  // A short run may fall between two shots; a long one must fire.
  if (shots == 0 && state.iterations() > 60) state.SkipWithError("the gun did not fire");
}
BENCHMARK(BM_FullAutoFrameHeaviestGun)->Unit(benchmark::kMicrosecond);

/// The belt-fed gatling marker of the shelf in full automatic: opened from the shelf, its box brought in by a
/// swipe and its handle worked by a tap, the finger held on the trigger; the belt is topped up when it runs low.
void BM_FullAutoFrameGatling(benchmark::State& state) {
  FiringGun g;
  g.open_view();
  g.run("open-gun Gatling_paintball_gun\nseconds 1\nswipe clip up\nseconds 1\ntap rel_button\nseconds 0.3");
  g.hold_trigger();
  auto& rounds = g.world().state<game::bulletsNo>();
  long long shots = 0;
  for (auto _ : state) {
    if (rounds.Bullets < 2) rounds.Bullets = rounds.max_bullets;
    const int before = rounds.Bullets;
    g.frame();
    shots += before - rounds.Bullets;
  }
  state.counters["shots_per_frame"] =
      benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
  if (shots == 0 && state.iterations() > 60) state.SkipWithError("the gatling did not fire");
}
BENCHMARK(BM_FullAutoFrameGatling)->Unit(benchmark::kMicrosecond);

/// The same gun's view with no finger down, past the toolbar's fade: what a frame costs while the player looks.
void BM_IdleFrameHeaviestGun(benchmark::State& state) {
  const int gun = heaviest_gun();
  FiringGun g(gun);
  state.SetLabel(std::string(game::gun_name(gun)));
  g.run("seconds 7");
  if (g.world().scene_name() != "main" || !g.world().find(game::part::trigger))
    return state.SkipWithError("the gun view is not open");
  for (auto _ : state) g.world().step(1.f / 60.f, {});
}
BENCHMARK(BM_IdleFrameHeaviestGun)->Unit(benchmark::kMicrosecond);

}  // namespace
