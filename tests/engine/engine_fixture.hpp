// The shared scaffolding of the engine's unit tests: a registry with the engine's components and a probe class,
// a content folder written from strings, a world over it, and helpers that step frames and collect the trace.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/builtin_components.hpp"
#include "engine/class_table.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"

namespace eng::test {

/// A component that writes every step, pointer event and message it gets to the trace as `step OBJECT WHAT`,
/// and runs a test's hook at any of them.
class Probe : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Ref<Object> target;
  bool record = true;
  /// When not empty, only the steps whose first word is listed are recorded.
  std::vector<std::string> only;
  /// Extra work a test wants done at a step ("create", "frame", "down", "Ping", ...).
  std::map<std::string, std::function<void(Probe&)>, std::less<>> hooks;

  /// Class-wide fields with their first-use values.
  struct Shared {
    int rounds = 3;
    float rate = 0.06f;
    std::string title = "first";
    bool flag = true;
    Ref<Object> holder;
    std::vector<int> slots{1, 2};
    Color tint{1, 0.5f, 0, 1};
  };

  static void describe(ClassTable<Probe>& t) {
    t.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("target", &Probe::target)
        .field("record", &Probe::record)
        .message("Ping", &Probe::Ping)
        .message("TakeInt", &Probe::TakeInt)
        .message("TakeFloat", &Probe::TakeFloat)
        .message("TakeText", &Probe::TakeText)
        .routine("Ticker", &Probe::Ticker)
        .shared("rounds", &Shared::rounds)
        .shared("rate", &Shared::rate)
        .shared("title", &Shared::title)
        .shared("flag", &Shared::flag)
        .shared("holder", &Shared::holder)
        .shared("slots", &Shared::slots)
        .shared("tint", &Shared::tint);
  }

  void note(std::string_view what) {
    std::string_view first = what.substr(0, what.find(' '));
    if (record && (only.empty() || std::find(only.begin(), only.end(), first) != only.end()))
      world().trace("step", object().name() + " " + std::string(what));
    if (auto it = hooks.find(what); it != hooks.end()) it->second(*this);
  }

  void on_create() override { note("create"); }
  void on_activate() override { note("activate"); }
  void on_first_frame() override { note("first"); }
  void on_frame() override { note("frame"); }
  void on_late_frame() override { note("late"); }
  void on_deactivate() override { note("deactivate"); }
  void on_destroy() override { note("destroy"); }
  void on_pointer_down() override { note("down"); }
  void on_pointer_drag() override { note("drag"); }
  void on_pointer_over() override { note("over"); }
  void on_pointer_enter() override { note("enter"); }
  void on_pointer_exit() override { note("exit"); }
  void on_pointer_up() override { note("up"); }
  void on_pointer_click() override { note("click"); }

  void Ping() { note("Ping"); }
  void TakeInt(int v) { note("TakeInt " + std::to_string(v)); }
  void TakeFloat(float v) { note("TakeFloat " + format_number(v)); }
  void TakeText(std::string v) { note("TakeText " + v); }

  /// Ticks once a frame, forever.
  Routine Ticker() {
    for (;;) {
      note("tick");
      co_await next_frame();
    }
  }
};

/// A content folder below the temporary directory, written from strings, removed at the end.
class TempContent {
 public:
  TempContent() {
    std::random_device seed;
    root_ = std::filesystem::temp_directory_path() / ("engine-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(root_);
    write("layers.json", R"(["Background", "Default", "Front"])");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  void write(const std::string& relative_file, std::string_view text) const {
    auto path = root_ / relative_file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

 private:
  std::filesystem::path root_;
};

/// The engine's component classes plus the probe, built once for every test.
inline const Registry& test_registry() {
  static const Registry registry = [] {
    Registry r;
    register_engine_components(r);
    r.add<Probe>("Probe");
    return r;
  }();
  return registry;
}

/// A world over a temporary content folder, with its trace collected.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  EngineTest() { world_ = make_world(trace_); }

  /// Another world over the same content, tracing into `lines`.
  std::unique_ptr<World> make_world(std::vector<std::string>& lines, WorldOptions options = {}) {
    options.data_dir = content.root() / "data";
    auto resources = std::make_shared<Resources>(content.root(), test_registry());
    auto world = std::make_unique<World>(test_registry(), std::move(resources), options);
    world->set_trace_sink([&lines](std::string_view line) { lines.emplace_back(line); });
    return world;
  }

  [[nodiscard]] World& world() { return *world_; }

  /// Writes scenes/NAME.json and loads it.
  void load_scene(std::string_view json, const std::string& name = "test") {
    content.write("scenes/" + name + ".json", json);
    world().load_scene(name);
  }

  /// Runs one frame with the given input.
  void step(PlatformInput input) { world().step(kFrame, std::move(input)); }
  /// Runs frames with the pointer where the helpers below left it.
  void step() { step(pointer_input()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  /// One finger: down, moved, lifted; held still through step() and frames() between.
  void press(Vec2 at) {
    finger_ = {finger_.id + 1, at, {}, TouchPhase::began};
    reported_ = true;
    step();
  }
  void move_to(Vec2 at) {
    finger_.delta = at - finger_.position;
    finger_.position = at;
    finger_.phase = TouchPhase::moved;
    step();
  }
  void release() {
    finger_.phase = TouchPhase::ended;
    step();
  }

  /// The details of every trace line of one kind ("step", "log", "anim", ...), the time left off.
  [[nodiscard]] std::vector<std::string> lines(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& line : trace_) {
      auto space = line.find(' ');
      auto rest = std::string_view(line).substr(space + 1);
      if (rest.substr(0, kind.size()) == kind && rest.size() > kind.size() && rest[kind.size()] == ' ')
        out.emplace_back(rest.substr(kind.size() + 1));
    }
    return out;
  }
  /// The steps recorded by probes, as "OBJECT WHAT".
  [[nodiscard]] std::vector<std::string> steps() const { return lines("step"); }
  /// The steps of one object only, as "WHAT".
  [[nodiscard]] std::vector<std::string> steps_of(std::string_view object) const {
    std::vector<std::string> out;
    std::string prefix = std::string(object) + " ";
    for (const auto& s : steps())
      if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
    return out;
  }
  [[nodiscard]] const std::vector<std::string>& trace() const { return trace_; }
  void clear_trace() { trace_.clear(); }

  /// A new object with a probe, active, under `parent` (or a root).
  Probe& probe(const std::string& name, Object* parent = nullptr) {
    return *world().add_component<Probe>(*world().create_object(name, parent));
  }

  TempContent content;

 private:
  /// The finger as this frame reports it; afterwards it rests (or, lifted, is gone).
  [[nodiscard]] PlatformInput pointer_input() {
    PlatformInput in;
    if (reported_) in.touches.push_back(finger_);
    reported_ = finger_.down();
    finger_.delta = {};
    if (reported_) finger_.phase = TouchPhase::stationary;
    return in;
  }

  std::vector<std::string> trace_;
  std::unique_ptr<World> world_;
  Touch finger_{0, {}, {}, TouchPhase::ended};
  bool reported_ = false;
};

}  // namespace eng::test
