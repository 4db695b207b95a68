/*
 * Passes a component's requests for routines and delayed calls to its world, with the component
 * itself as their owner. The world keeps and runs them; the class table supplies routines started
 * by name. All of this needs the object and class info to be set, so none of it works in a
 * constructor.
 */
#include "component.hpp"

#include "engine/class_table.hpp"
#include "engine/world.hpp"

namespace eng {

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation only the flag is recorded.
  if (!created_) return;
  // Through the world, which keeps its lists of live canvases, colliders and cameras.
  world().set_live(*this, enabled && object_->active_in_hierarchy() && !object_->destroyed());
}

void Component::start_routine(std::string_view name) {
  // An unknown name is logged and nothing starts.
  auto it = info_->routines.find(std::string(name));
  if (it == info_->routines.end()) {
    world().log().error("no routine \"" + std::string(name) + "\" on " + info_->name);
    return;
  }
  world().start_routine(*this, std::string(name), it->second(*this));
}

void Component::start_routine(std::string name, Routine routine) {
  world().start_routine(*this, std::move(name), std::move(routine));
}

void Component::stop_routine(std::string_view name) { world().stop_routines(*this, name); }
// The empty name stands for every routine of this component.
void Component::stop_all_routines() { world().stop_routines(*this, ""); }

// Unlike start_routine, this does not check the name against the class table.
void Component::invoke(std::string_view name, float delay) { world().add_invoke(*this, std::string(name), delay); }
void Component::cancel_invoke(std::string_view name) { world().cancel_invokes(*this, name); }
bool Component::is_invoking(std::string_view name) const { return world().has_invoke(*this, name); }

Object* Component::find(std::string_view name) const { return world().find(name); }

}  // namespace eng
