// Speed of the engine's frame loop and of template copies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/builtin_components.hpp"
#include "engine/class_table.hpp"
#include "engine/world.hpp"

namespace {

/// A component with a little work every frame, as a gun part has.
class Spinner : public eng::Component {
 public:
  float speed = 90;
  static void describe(eng::ClassTable<Spinner>& t) { t.field("speed", &Spinner::speed); }
  void on_frame() override {
    eng::Vec3 e = object().local_euler();
    e.z += speed * world().time().delta;
    object().set_local_euler(e);
  }
  eng::Routine tick() {
    for (;;) {
      ++ticks;
      co_await eng::next_frame();
    }
  }
  int ticks = 0;
};

struct Bench {
  std::filesystem::path content;
  eng::Registry registry;
  std::shared_ptr<eng::Resources> resources;
  std::unique_ptr<eng::World> world;

  Bench() {
    content = std::filesystem::temp_directory_path() / "paintball-bench-content";
    std::filesystem::create_directories(content / "templates");
    std::ofstream(content / "layers.json") << R"(["Default"])";
    // A template of 100 objects: a root with 99 children in three levels, each with a sprite and a collider.
    std::ofstream t(content / "templates" / "hundred.json");
    t << R"({"name": "hundred", "components": [{"type": "Spinner"}], "children": [)";
    for (int i = 0; i < 33; ++i) {
      t << (i ? "," : "") << R"({"name": "part)" << i << R"(", "position": [)" << i * 0.1 << R"(, 0, 0],
        "components": [{"type": "SpriteRenderer", "sprite": {"shapes": [{"rect": [0, 0, 1, 1], "color": "#ff0000"}]}},
                       {"type": "BoxCollider"}],
        "children": [{"name": "a", "components": [{"type": "Spinner"}]}, {"name": "b", "children": []}]})";
    }
    t << "]}";
    t.close();
    eng::register_engine_components(registry);
    registry.add<Spinner>("Spinner");
    resources = std::make_shared<eng::Resources>(content, registry);
    eng::WorldOptions options;
    options.data_dir = content / "data";
    world = std::make_unique<eng::World>(registry, resources, options);
  }
};

/// Frames of a world of `objects` objects, each with a Spinner, the first `routines` of them running a routine.
void run_frames(benchmark::State& state, int objects, int routines) {
  Bench b;
  eng::World& w = *b.world;
  eng::Object* root = w.create_object("root");
  for (int i = 0; i < objects; ++i) {
    eng::Object* o = w.create_object("o" + std::to_string(i), root);
    auto* s = w.add_component<Spinner>(*o);
    if (i < routines) s->start_routine("tick", s->tick());
  }
  w.step(1.f / 60, {});
  auto* first = root->child(0)->get<Spinner>();
  const int ticks = first->ticks;
  for (auto _ : state) w.step(1.f / 60, {});
  if (routines > 0 && first->ticks - ticks != static_cast<int>(state.iterations()))
    state.SkipWithError("a routine did not run once a frame");
}

void BM_FrameOf500ObjectsAnd100Routines(benchmark::State& state) { run_frames(state, 500, 100); }
BENCHMARK(BM_FrameOf500ObjectsAnd100Routines);

/// The same frame at ten and a hundred times the size: the cost per object (ns_per_object) stays the same.
void BM_FrameScaling(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  const auto routines = static_cast<int>(state.range(1));
  run_frames(state, objects, routines);
  state.SetComplexityN(objects);
  state.counters["ns_per_object"] =
      benchmark::Counter(objects * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameScaling)
    ->Args({500, 100})
    ->Args({5000, 100})
    ->Args({5000, 1000})
    ->Args({50000, 1000})
    ->Args({50000, 10000})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
  Bench b;
  eng::World& w = *b.world;
  eng::TemplateRef ref{"hundred"};
  for (auto _ : state) {
    eng::Object* o = w.instantiate(ref, {0, 0, 0}, {});
    benchmark::DoNotOptimize(o);
    state.PauseTiming();
    w.destroy(o);
    w.step(1.f / 60, {});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100ObjectTemplate);

}  // namespace
