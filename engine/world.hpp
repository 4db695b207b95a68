// The world: one running game. Owns the objects, the frame loop, time, input, routines, class-wide state,
// the settings store and the bridges. The front ends create one and step it; components reach it from themselves.
#pragma once

// Map of this file:
//   [SECTION] services       log, trace, store, host, randomness, clock, screen
//   [SECTION] objects        create, find, enumerate, destroy, templates
//   [SECTION] scenes         load, background load, end of the app
//   [SECTION] messages       send_message, pointer handler forwarding
//   [SECTION] state          class-wide fields and the state dump
//   [SECTION] frame          step() in the frame order

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/data_folder.hpp"
#include "engine/host_activity.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/resources.hpp"
#include "engine/settings_store.hpp"
#include "engine/trace.hpp"
#include "engine/value.hpp"
#include "engine/web_download.hpp"

namespace eng {

class BoxCollider;
class Camera;
class Mixer;
class UiCanvas;
class UiInputField;

struct WorldOptions {
  int screen_width = 1920;
  int screen_height = 1080;
  unsigned seed = 1;
  std::filesystem::path data_dir;  ///< the settings store and the persistent data folder live here
  /// What the date clock reads at the start; it then moves with real time.
  std::chrono::system_clock::time_point clock_start = std::chrono::system_clock::now();
  /// Attached before the settings store is opened, so that what opening it finds (a damaged file) is seen.
  Trace::Sink trace;
  /// Log lines of this level and above also go to standard error; none: not echoed.
  std::optional<LogLevel> console_log;
};

struct Time {
  double real = 0;         ///< seconds since start
  double game = 0;         ///< scaled seconds since start
  float delta = 0;         ///< this frame's scaled seconds
  float real_delta = 0;    ///< this frame's real seconds
  float scale = 1;         ///< 0 to 1
  unsigned long long frame = 0;
};

enum class PointerEvent { down, drag, over, enter, exit, up, click };

/// A scene being loaded in the background; it switches in only once allowed.
class SceneLoad {
 public:
  [[nodiscard]] const std::string& scene() const { return scene_; }
  /// 0 until the scene is read and its sounds rendered, 0.9 while the switch-in is held back, 1 once switched in.
  [[nodiscard]] float progress() const { return switched_ ? 1.f : (ready_ ? 0.9f : 0.f); }
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] bool switched() const { return switched_; }
  void allow_switch(bool allow = true) { allowed_ = allow; }
  [[nodiscard]] bool switch_allowed() const { return allowed_; }

 private:
  friend class World;
  std::string scene_;
  SceneDescPtr desc_;
  bool ready_ = false;
  bool allowed_ = false;
  bool switched_ = false;
};

class World {
 public:
  World(const Registry& registry, std::shared_ptr<Resources> resources, WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // [SECTION] services
  [[nodiscard]] const Registry& registry() const { return registry_; }
  [[nodiscard]] Resources& resources() const { return *resources_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] const Trace& trace() const { return trace_; }
  void set_trace_sink(Trace::Sink sink) { trace_.set_sink(std::move(sink)); }
  [[nodiscard]] bool tracing() const { return trace_.enabled(); }
  /// Writes a trace line stamped with the real seconds since start.
  void trace(std::string_view kind, std::string_view details) const { trace_.write(time_.real, kind, details); }
  [[nodiscard]] SettingsStore& store() { return *store_; }
  [[nodiscard]] const std::filesystem::path& data_dir() const { return options_.data_dir; }
  /// The persistent data folder, beside the settings store.
  [[nodiscard]] DataFolder& data_folder() { return data_folder_; }
  /// The downloads in flight; their results arrive at the input step of a frame.
  [[nodiscard]] Downloads& downloads() { return downloads_; }
  [[nodiscard]] HostActivity& host() { return *host_; }
  void set_host(std::unique_ptr<HostActivity> host) { host_ = std::move(host); }
  /// The mixer sounds play into; null when nothing is heard (tests).
  [[nodiscard]] Mixer* mixer() const { return mixer_; }
  void set_mixer(Mixer* mixer) { mixer_ = mixer; }
  /// A platform service the program provides (games services, URL opening, web fetching, camera devices, the
  /// platform bridge), or null.
  template <class T>
  [[nodiscard]] T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void provide(std::shared_ptr<T> service) {
    services_[typeid(T)] = std::move(service);
  }
  [[nodiscard]] std::mt19937& rng() { return rng_; }
  /// A float in [min, max].
  [[nodiscard]] float random_range(float min, float max);
  /// An int in [min, max).
  [[nodiscard]] int random_range(int min, int max);
  [[nodiscard]] const Time& time() const { return time_; }
  void set_time_scale(float scale);
  /// The date clock.
  [[nodiscard]] std::chrono::system_clock::time_point now() const;
  /// Sets the date clock: it reads `now` at this moment and moves on with real time from there.
  void set_clock(std::chrono::system_clock::time_point now);
  [[nodiscard]] int screen_width() const { return screen_w_; }
  [[nodiscard]] int screen_height() const { return screen_h_; }
  void set_screen_size(int width, int height);
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] const Input& input() const { return input_; }

  // [SECTION] objects
  /// A new empty object, active, at the end of `parent`'s children (or a root).
  Object* create_object(std::string name, Object* parent = nullptr);
  /// An active object by name, in scene order; destroyed ones are never found.
  [[nodiscard]] Object* find(std::string_view name) const;
  /// Component T of the active object with this name; null when there is no such object or it lacks one.
  template <class T>
  [[nodiscard]] T* find_component(std::string_view name) const {
    Object* o = find(name);
    return o ? o->get<T>() : nullptr;
  }
  /// By name among active objects first, then inactive ones.
  [[nodiscard]] Object* find_any(std::string_view name) const;
  [[nodiscard]] Object* find_with_tag(std::string_view tag) const;
  [[nodiscard]] std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  /// Every object not destroyed, inactive ones included, in scene order (depth first).
  [[nodiscard]] std::vector<Object*> objects() const;
  [[nodiscard]] const std::vector<Object*>& roots() const { return roots_; }
  /// Every component of class T (of active objects only unless asked), in scene order.
  template <class T>
  [[nodiscard]] std::vector<T*> components(bool include_inactive = false) const;
  [[nodiscard]] Object* resolve(ObjectHandle handle) const;
  /// Live canvases in drawing order (ascending order, then scene order). Kept, not searched: rebuilt only after
  /// a canvas goes live or not or the scene's order changes.
  [[nodiscard]] const std::vector<UiCanvas*>& ui_canvases() const;
  /// Live box colliders in scene order, kept the same way.
  [[nodiscard]] const std::vector<BoxCollider*>& colliders() const;
  /// Something the user-interface layout depends on changed (a placement, a scale, an activity, the screen).
  void ui_changed() { ++ui_version_; }
  /// The scene's order or an object's tag changed: the kept lists are rebuilt when next asked for.
  void scene_changed();
  /// The text field last focused while it is still being edited (it takes the typed text), or null.
  [[nodiscard]] UiInputField* text_focus() const;
  /// Called by a field as it is focused.
  void set_text_focus(UiInputField& field);
  /// Marks the object and all below it destroyed; they are removed at the end of the frame.
  void destroy(Object* object);
  /// Keeps a root object, with its state, across scene loads.
  void keep_on_scene_change(Object* object);
  /// A copy of a template named "<name>(Clone)", at a world position, under `parent` (or a root).
  Object* instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// Adds a component of a registered class; it becomes active at once if the object is.
  Component* add_component(Object& object, const ClassInfo& info);
  template <class T>
  T* add_component(Object& object) {
    return static_cast<T*>(add_component(object, class_info<T>()));
  }
  template <class T>
  [[nodiscard]] const ClassInfo& class_info() const;

  // [SECTION] scenes
  /// Replaces every object not kept across scene changes with the scene's objects, now. During a frame the old
  /// objects are destroyed at once and removed at its end, so that the caller can finish its step.
  void load_scene(std::string_view name);
  /// Starts building a scene in the background; it switches in once allowed and ready.
  SceneLoad& load_scene_in_background(std::string_view name);
  [[nodiscard]] const std::string& scene_name() const { return scene_name_; }
  /// Ends the app at the end of this frame.
  void quit() { ended_ = true; }
  [[nodiscard]] bool ended() const { return ended_; }

  // [SECTION] messages
  /// Calls the handler `name` on every live component of the object that declares one. With none (or an inactive
  /// object) nothing happens, unless a receiver is required: then an error line and a `msg` trace line.
  void send_message(Object* target, std::string_view name, const Arg& arg = {}, bool require_receiver = false);
  /// Delivers a message at the next frame's input step (host callbacks). Name "*" sends it to every active object
  /// with a receiver for it; finding none is a warning line.
  void queue_message(std::string object_name, std::string name, Arg arg = {});
  /// Runs the object's pointer handlers as if a finger were on it.
  void run_pointer_handlers(Object* target, PointerEvent event);
  /// The camera drawing the world: the active object tagged "MainCamera" with a camera.
  [[nodiscard]] Camera* main_camera() const;

  // [SECTION] state
  template <class T>
  [[nodiscard]] typename T::Shared& state() {
    return *static_cast<typename T::Shared*>(state_slot(StateSlot<T>::id, class_info<T>()));
  }
  /// Every class-wide field of every registered class as one JSON object, keys "class.field", sorted.
  [[nodiscard]] std::string state_json();

  // [SECTION] frame
  /// Runs one frame: input, pointer events, first-frame steps, frame steps, routines, late steps, render,
  /// end-of-frame routines, removal of destroyed objects, background scene switch.
  void step(float real_delta, PlatformInput input);
  /// Called at the render step of each frame (the desktop draws here).
  std::function<void()> on_render;

  // Used by Component.
  void start_routine(Component& owner, std::string name, Routine routine);
  void stop_routines(Component& owner, std::string_view name);  ///< "" stops all
  void add_invoke(Component& owner, std::string name, float delay);
  void cancel_invokes(Component& owner, std::string_view name);
  [[nodiscard]] bool has_invoke(const Component& owner, std::string_view name) const;
  [[nodiscard]] bool in_end_of_frame() const { return in_end_of_frame_; }
  void on_activity_changed(Object& object, bool now_active);

 private:
  friend class Object;
  friend class Component;
  struct QueuedMessage {
    std::string object_name;
    std::string name;
    Arg arg;
  };
  struct Invocation {
    Component* owner;
    std::string name;
    double due;
    unsigned long long ready_frame;
  };

  void* state_slot(int slot, const ClassInfo& info);
  void replace_scene(const SceneDesc& scene);
  void deliver_queued_messages();
  void attach(Object* child, Object* parent, int index = -1);
  void detach(Object* child);
  Object* new_object(std::string name);
  Object* build(const ObjectDesc& desc, Object* parent, std::vector<PendingRef>& pending, bool as_clone);
  void resolve_pending(std::vector<PendingRef>& pending, const std::vector<Object*>& unit_roots, bool template_unit);
  void activate_tree(Object& root);
  void set_live(Component& c, bool live);
  void remove_destroyed();
  void remove_now(Object* object);
  void run_routines(bool end_of_frame);
  void resume(RoutineTask& task);
  void run_invokes();
  void dispatch_pointer();
  /// One finger's pointer events this frame (the pointer queries follow it meanwhile).
  void dispatch_finger(const Touch& finger);
  struct Hit {
    Object* object = nullptr;
    bool ui = false;
  };
  [[nodiscard]] Hit hit_test(Vec2 screen) const;
  void switch_background_scene();
  void walk(const std::function<void(Object*)>& visit) const;
  /// The first object, in scene order, that `match` accepts; stops there.
  template <class Match>
  Object* first(const Match& match) const {
    for (Object* root : roots_)
      if (Object* o = first_below(root, match)) return o;
    return nullptr;
  }
  template <class Match>
  static Object* first_below(Object* o, const Match& match) {
    if (o->destroyed_) return nullptr;
    if (match(o)) return o;
    for (Object* child : o->children_)
      if (Object* found = first_below(child, match)) return found;
    return nullptr;
  }

  const Registry& registry_;
  std::shared_ptr<Resources> resources_;
  WorldOptions options_;
  Log log_;
  Trace trace_;
  std::unique_ptr<SettingsStore> store_;
  DataFolder data_folder_;
  Downloads downloads_;
  std::unique_ptr<HostActivity> host_;
  Mixer* mixer_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::mt19937 rng_;
  Time time_;
  Input input_;
  int screen_w_, screen_h_;

  std::vector<std::unique_ptr<Object>> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<Object*> roots_;
  std::vector<Component*> order_;  // creation order
  std::vector<ObjectHandle> doomed_;
  std::vector<QueuedMessage> queued_;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<Invocation> invokes_;
  bool in_end_of_frame_ = false;

  std::vector<std::shared_ptr<void>> states_;

  std::string scene_name_;
  std::unique_ptr<SceneLoad> background_;
  bool ended_ = false;
  bool stepping_ = false;  // inside step(), where components may be running

  // Lists kept for the pointer step and the renderer (see ui_canvases).
  mutable std::vector<UiCanvas*> canvases_;
  mutable std::vector<BoxCollider*> colliders_;
  mutable Camera* main_camera_ = nullptr;
  mutable bool canvases_dirty_ = true, colliders_dirty_ = true, camera_dirty_ = true;
  std::uint64_t ui_version_ = 1;
  // The last user-interface hit test, reused while the pointer stays and the layout does not change.
  struct UiHit {
    Vec2 at;
    std::uint64_t version = 0;
    Object* object = nullptr;
  };
  mutable UiHit ui_hit_;

  // pointer state
  ObjectHandle text_focus_{};
  /// A finger on the screen: what it went down on, the UI element it is over, where it was last.
  struct Finger {
    int id = 0;
    ObjectHandle pressed{};
    ObjectHandle ui_over{};
    Vec2 at;
  };
  std::vector<Finger> fingers_;  // in the order they went down
};

template <class T>
const ClassInfo& World::class_info() const {
  const ClassInfo* info = registry_.find(typeid(T));
  if (!info) throw std::logic_error(std::string("component class not registered: ") + typeid(T).name());
  return *info;
}

template <class T>
std::vector<T*> World::components(bool include_inactive) const {
  std::vector<T*> out;
  walk([&](Object* o) {
    if (!include_inactive && !o->active_in_hierarchy()) return;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  });
  return out;
}

template <class T>
T* Object::add() {
  return world().add_component<T>(*this);
}

template <class T>
typename T::Shared& Component::state() const {
  return world().state<T>();
}

}  // namespace eng
