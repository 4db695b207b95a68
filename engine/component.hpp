// The base of every behaviour attached to a scene object, with the steps the world calls in its frame order.
// Concrete components (engine built-ins and the game's own) derive from it once; nothing derives deeper.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/value.hpp"

namespace eng {

struct ClassInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] World& world() const { return object_->world(); }
  [[nodiscard]] const ClassInfo& info() const { return *info_; }

  /// A disabled component gets no frame steps; its routines keep running.
  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  /// Enabled on an object that is active in the hierarchy (becoming-active has run).
  [[nodiscard]] bool live() const { return live_; }

  // [SECTION] steps, in the order the world calls them
  virtual void on_create() {}        ///< once, on first activation
  virtual void on_activate() {}      ///< every activation
  virtual void on_first_frame() {}   ///< once, before the first frame step
  virtual void on_frame() {}         ///< every frame
  virtual void on_late_frame() {}    ///< every frame, after routines
  virtual void on_deactivate() {}    ///< every deactivation
  virtual void on_destroy() {}       ///< once, when removed

  // [SECTION] pointer events (world colliders and user-interface elements)
  virtual void on_pointer_down() {}
  virtual void on_pointer_drag() {}
  virtual void on_pointer_over() {}
  virtual void on_pointer_enter() {}
  virtual void on_pointer_exit() {}
  virtual void on_pointer_up() {}     ///< released, after going down here, wherever the pointer is
  virtual void on_pointer_click() {}  ///< released over the object it went down on

  // [SECTION] timed routines and delayed calls
  /// Starts the routine registered under `name`; it runs at once up to its first wait.
  void start_routine(std::string_view name);
  /// Starts a routine under a name, so that it can be stopped by that name.
  void start_routine(std::string name, Routine routine);
  /// Stops every run of the named routine that this component started.
  void stop_routine(std::string_view name);
  void stop_all_routines();
  /// Calls the message handler `name` of this component after `delay` seconds of game time.
  void invoke(std::string_view name, float delay);
  void cancel_invoke(std::string_view name);
  [[nodiscard]] bool is_invoking(std::string_view name) const;

  // [SECTION] shortcuts into the world
  /// The class-wide fields of class T in this component's world.
  template <class T>
  [[nodiscard]] typename T::Shared& state() const;
  /// An active object by name, or null.
  [[nodiscard]] Object* find(std::string_view name) const;

 private:
  friend class World;
  Object* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool removed_ = false;
};

template <class T>
T* Object::get() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::get_in_children() const {
  if (!active_in_hierarchy_) return nullptr;
  if (auto* t = get<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->get_in_children<T>()) return t;
  return nullptr;
}

}  // namespace eng
