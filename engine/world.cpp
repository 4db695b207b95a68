/*
 * Runs one game world: step() advances the clock, then takes the frame's input through queued
 * messages, pointer events, component steps, delayed calls, routines, rendering and removal in a
 * fixed order. Objects live in numbered slots and are referred to by slot and generation, so a
 * handle goes stale when its object is removed. destroy() marks a subtree and queues it, while
 * remove_destroyed() later runs the teardown handlers and frees it, which keeps raw pointers
 * usable until the end of the frame. Canvases, colliders and the main camera are cached behind
 * dirty flags raised by changes in the tree or in activity. The frame loops go by index or over
 * lists taken beforehand, because handlers may add components, routines and messages meanwhile.
 */
#include "world.hpp"

#include <algorithm>
#include <atomic>
#include <map>

#include "engine/audio/sound_bank.hpp"
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine/format.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_layout.hpp"

namespace eng {

// The counter belongs to the process, so all worlds share one numbering, and the atomic increment
// keeps two threads from drawing the same number.
int next_state_slot() {
  static std::atomic<int> next{0};
  return next++;
}

void report_bad_arg(Component& c, std::string_view message) {
  c.world().log().error("message \"" + std::string(message) + "\" of " + c.info().name +
                        " got an argument of the wrong type");
}

// Members are initialised in the order the class declares them, not the order listed here.
// data_folder_ needs options_ and log_, and both are declared before it; keep it so when moving
// declarations.
World::World(const Registry& registry, std::shared_ptr<Resources> resources, WorldOptions options)
    : registry_(registry),
      resources_(std::move(resources)),
      options_(std::move(options)),
      data_folder_(options_.data_dir, log_),
      downloads_(*this),
      rng_(options_.seed),
      screen_w_(options_.screen_width),
      screen_h_(options_.screen_height) {
  // Whether tracing is on is asked for each line, so a sink set later through set_trace_sink()
  // also receives the log.
  log_.add_sink([this](LogLevel level, std::string_view text) {
    if (tracing()) trace("log", std::string(level_name(level)) + " " + json_quote(text));
  });
  if (options_.trace) trace_.set_sink(options_.trace);
  if (options_.console_log) log_.echo_to_console(true, *options_.console_log);
  store_ = std::make_unique<SettingsStore>(options_.data_dir / "settings.json", log_);
  host_ = std::make_unique<NoHostActivity>();
  slots_.emplace_back();  // slot 0 is never an object's
  // generations_ grows together with slots_, so that one index serves both.
  generations_.push_back(0);
}

World::~World() {
  // Routine frames go first: their locals may point into components.
  tasks_.clear();
  // roots_ holds plain pointers, while slots_ owns the objects. This destructor itself calls
  // neither on_deactivate() nor on_destroy().
  roots_.clear();
  slots_.clear();
}

// [SECTION] services

float World::random_range(float min, float max) {
  // The bounds may come in either order: (5, 2) draws from the same range as (2, 5).
  const float low = std::min(min, max), high = std::max(min, max);
  return low + (high - low) * random_unit(rng_);
}

int World::random_range(int min, int max) {
  // An empty or reversed range gives min and draws nothing from rng_, so the random sequence does
  // not advance.
  if (max <= min) return min;
  return min + random_below(rng_, max - min);
}

// step() reads the scale once, at its start, so a change made by a handler counts from the next
// frame. At 0 game time stands still: timed waits and delayed calls stop coming due, while frame
// steps and next-frame routines go on.
void World::set_time_scale(float scale) { time_.scale = std::clamp(scale, 0.f, 1.f); }

// Built from the summed frame times, not read from the system, so the date stays the same
// throughout a frame.
std::chrono::system_clock::time_point World::now() const {
  return options_.clock_start +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(time_.real));
}

// Solves now() for its starting point. With 30 real seconds elapsed, setting 12:00:00 stores
// 11:59:30, and now() adds the 30 seconds back.
void World::set_clock(std::chrono::system_clock::time_point now) {
  options_.clock_start =
      now - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(time_.real));
}

void World::set_screen_size(int width, int height) {
  // Makes the cached user-interface hit result stale, since the layout depends on the screen size.
  ui_changed();
  screen_w_ = std::max(1, width);
  screen_h_ = std::max(1, height);
}

// [SECTION] objects

Object* World::new_object(std::string name) {
  std::uint32_t slot;
  if (!free_slots_.empty()) {
    // The slot freed last is reused first; its old handles were already made stale by
    // remove_destroyed().
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    generations_.push_back(0);
  }
  // Generations rise both here and on removal. The first object in a fresh slot gets 1, its
  // removal makes the count 2, and the next object there gets 3, so a handle with generation 1 no
  // longer matches.
  ObjectHandle handle{slot, ++generations_[slot]};
  // The object is in no list yet: walk() and the searches cannot reach it until attach() is
  // called.
  slots_[slot] = std::make_unique<Object>(*this, handle, std::move(name));
  return slots_[slot].get();
}

void World::attach(Object* child, Object* parent, int index) {
  // The child must not be in another list at this point, because its old parent is overwritten
  // without being told; detach() comes first. A negative index, or one past the end of the roots,
  // appends. The activity flag is left to the caller.
  scene_changed();
  child->parent_ = parent;
  if (parent) {
    parent->attach_child(child, index);
  } else if (index < 0 || index > static_cast<int>(roots_.size())) {
    roots_.push_back(child);
  } else {
    roots_.insert(roots_.begin() + index, child);
  }
}

void World::detach(Object* child) {
  // Afterwards the child is in no list, so the caller must attach it again or free it.
  scene_changed();
  if (child->parent_)
    child->parent_->detach_child(child);
  else
    roots_.erase(std::remove(roots_.begin(), roots_.end(), child), roots_.end());
  child->parent_ = nullptr;
}

Object* World::create_object(std::string name, Object* parent) {
  Object* o = new_object(std::move(name));
  attach(o, parent);
  // Setting the flag directly is enough here: the object has no components yet whose handlers
  // would have to run.
  o->active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
  return o;
}

void World::walk(const std::function<void(Object*)>& visit) const {
  // Depth first with an explicit stack, pushing in reverse so that the first sibling is popped
  // first. With roots A (children B and C) and D, the visits go A, B, C, D. A destroyed object
  // hides everything below it.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    visit(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

Object* World::find(std::string_view name) const {
  return first([&](const Object* o) { return o->active_in_hierarchy_ && o->name_ == name; });
}

Object* World::find_any(std::string_view name) const {
  if (Object* o = find(name)) return o;
  return first([&](const Object* o) { return o->name_ == name; });
}

Object* World::find_with_tag(std::string_view tag) const {
  return first([&](const Object* o) { return o->active_in_hierarchy_ && o->tag_ == tag; });
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  walk([&](Object* o) {
    if (o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o);
  });
  return out;
}

std::vector<Object*> World::objects() const {
  std::vector<Object*> out;
  walk([&](Object* o) { out.push_back(o); });
  return out;
}

Object* World::resolve(ObjectHandle handle) const {
  // Slot 0 is set aside by the constructor, so a handle naming it means no object.
  if (handle.slot == 0 || handle.slot >= slots_.size() || generations_[handle.slot] != handle.generation) return nullptr;
  Object* o = slots_[handle.slot].get();
  // An object that is marked but not yet removed already resolves to null, so holders of handles
  // see destroy() take effect at once.
  return o && !o->destroyed_ ? o : nullptr;
}

void World::destroy(Object* object) {
  if (!object || object->destroyed_) return;
  scene_changed();
  // The whole subtree is marked, but only its top is queued, because remove_destroyed() takes
  // everything below it along.
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (auto* c : o->children_) stack.push_back(c);
  }
  doomed_.push_back(object->handle());
}

// The flag is put on the topmost ancestor, since replace_scene() looks at roots only. Keeping a
// child therefore keeps its whole tree.
void World::keep_on_scene_change(Object* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->keep_ = true;
}

Component* World::add_component(Object& object, const ClassInfo& info) {
  auto component = info.create();
  Component* c = component.get();
  // The owner and class must be set before on_create(), whose code may ask for either.
  c->object_ = &object;
  c->info_ = &info;
  object.components_.push_back(std::move(component));
  order_.push_back(c);
  // On an inactive object the component is only stored; on_activity_changed() runs its on_create()
  // when the object first becomes active.
  if (object.active_in_hierarchy_ && !object.destroyed_) {
    // Set before the call, so that an activity change made inside on_create() does not run it a
    // second time.
    c->created_ = true;
    c->on_create();
    // The activity is read again because on_create() may have switched the object off.
    set_live(*c, c->enabled_ && object.active_in_hierarchy_);
  }
  return c;
}

// Builds the tree and fills in its fields without running on_create() or going live;
// activate_tree() does that later. References to other objects are collected in `pending`, since
// their targets may not exist yet.
Object* World::build(const ObjectDesc& desc, Object* parent, std::vector<PendingRef>& pending, bool as_clone) {
  Object* o = new_object(as_clone ? desc.name + "(Clone)" : desc.name);
  o->tag_ = desc.tag;
  o->active_self_ = desc.active;
  // Only a root can be kept, so the setting is dropped for a child.
  o->keep_ = desc.keep && !parent;
  o->position_ = desc.position;
  o->rotation_ = Quat::from_euler(desc.euler);
  o->scale_ = desc.scale;
  if (desc.rect) o->ensure_rect() = *desc.rect;
  attach(o, parent);
  // What a template placed here brought refers to paths inside it; what the including file adds, to that file.
  const bool placed = !desc.template_file.empty();
  std::vector<PendingRef> inner;
  for (std::size_t i = 0; i < desc.components.size(); ++i) {
    const ComponentDesc& cd = desc.components[i];
    // The template's own components come first in the list. With template_components at 2 and four
    // components, numbers 0 and 1 resolve inside the template, and 2 and 3 in the including file.
    const bool from_template = placed && i < desc.template_components;
    LoadContext ctx{this, resources_.get(), from_template ? desc.template_file : desc.file, "",
                    from_template ? &inner : &pending};
    auto component = cd.info->create();
    Component* c = component.get();
    c->object_ = o;
    c->info_ = cd.info;
    o->components_.push_back(std::move(component));
    order_.push_back(c);
    for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
      if (it.key() == "type") continue;
      const FieldInfo* field = cd.info->field(it.key());
      LoadContext at = ctx;
      at.pointer = cd.pointer + "/" + it.key();
      field->read(*c, it.value(), at);
    }
    // The check runs once all fields of this component have been read, but before the collected
    // references are assigned.
    if (cd.info->check) {
      LoadContext at = ctx;
      at.pointer = cd.pointer;
      cd.info->check(*c, at);
    }
  }
  // Children pass false for as_clone, so only the top of a copy gets the "(Clone)" suffix.
  for (std::size_t i = 0; i < desc.children.size(); ++i)
    build(desc.children[i], o, placed && i < desc.template_children ? inner : pending, false);
  // Waits until the children are built, because a template's references may point at any of them.
  if (placed) resolve_pending(inner, {o}, true);
  return o;
}

// In a template, paths start below the single root, and an empty path means the root itself. In a
// scene, the first segment picks a root by name: "Menu/Panel/Start" takes root "Menu" and looks up
// "Panel/Start" below it, while "Menu" alone is the root.
void World::resolve_pending(std::vector<PendingRef>& pending, const std::vector<Object*>& unit_roots,
                            bool template_unit) {
  for (auto& p : pending) {
    Object* target = nullptr;
    if (template_unit) {
      target = p.path.empty() ? unit_roots.front() : unit_roots.front()->find_path(p.path);
    } else {
      auto slash = p.path.find('/');
      std::string_view first = std::string_view(p.path).substr(0, slash);
      for (Object* root : unit_roots)
        if (root->name_ == first) {
          target = slash == std::string::npos ? root : root->find_path(std::string_view(p.path).substr(slash + 1));
          // The first root with the name decides, even if the rest of the path is not found below
          // it.
          break;
        }
    }
    if (!target) throw ContentError(p.file, p.pointer, "no object at path \"" + p.path + "\"");
    p.assign(target);
  }
}

void World::activate_tree(Object& root) {
  // With the object or its parent inactive nothing runs, and on_create() waits for a later
  // activation.
  bool now = root.active_self_ && (!root.parent_ || root.parent_->active_in_hierarchy_);
  if (now) on_activity_changed(root, true);
}

Object* World::instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Object* parent) {
  if (!ref) {
    log_.error("no template to copy");
    return nullptr;
  }
  ObjectDescPtr desc = resources_->object_template(ref.path);
  std::vector<PendingRef> pending;
  Object* o = build(*desc, nullptr, pending, true);
  // References are resolved while the copy is still a root, before anything in it runs.
  resolve_pending(pending, {o}, true);
  if (parent) {
    // build() placed the copy among the roots, so it has to leave that list before it joins the
    // parent's.
    detach(o);
    attach(o, parent);
    o->keep_ = false;  // only roots survive a scene change
  }
  // Placed after joining the parent and before activation, so that on_create() finds the copy
  // where it belongs.
  o->set_position(position);
  o->set_rotation(rotation);
  activate_tree(*o);
  return o;
}

// [SECTION] activity

void World::on_activity_changed(Object& root, bool now) {
  // Carries a change down the tree, parents before children. Handlers may call back into this
  // method for the same object, so the flag is compared with `now` again after each of them.
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // A destroyed object can still be switched off, but no longer on.
    if (o->destroyed_ && now) continue;
    o->active_in_hierarchy_ = now;
    if (o->tag_ == "MainCamera") camera_dirty_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (o->active_in_hierarchy_ != now) break;  // a handler switched it back
      // The first activation is what creates a component, so one on an object that is never active
      // never gets on_create().
      if (now && !c.created_) {
        c.created_ = true;
        c.on_create();
        if (o->active_in_hierarchy_ != now) break;
      }
      // A disabled component's routines run on, but not on an inactive object.
      if (!now) stop_routines(c, "");
      set_live(c, now && c.enabled_);
    }
    // If the flag was flipped meanwhile, the nested change has dealt with the children, and going
    // on would undo it.
    if (o->active_in_hierarchy_ != now) continue;
    // A child switched off by itself was inactive before and stays so; its subtree needs no visit.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      if ((*it)->active_self_) stack.push_back(*it);
  }
}

void World::set_live(Component& c, bool live) {
  // Repeated calls do nothing, so activation and deactivation handlers alternate. A component
  // cannot go live before its on_create() or after its removal.
  if (c.removed_ || c.live_ == live || !c.created_) return;
  // Changed before the handler runs, so that a nested call from inside it sees the new state and
  // does not repeat the handler.
  c.live_ = live;
  ui_changed();
  if (dynamic_cast<UiCanvas*>(&c)) canvases_dirty_ = true;
  else if (dynamic_cast<BoxCollider*>(&c)) colliders_dirty_ = true;
  else if (dynamic_cast<Camera*>(&c)) camera_dirty_ = true;
  if (live)
    c.on_activate();
  else
    c.on_deactivate();
}

void World::remove_now(Object* o) {
  // Children are torn down before their parent. The list is copied because their handlers may
  // change it.
  for (auto* child : std::vector<Object*>(o->children_)) remove_now(child);
  for (auto& cp : o->components_) {
    Component& c = *cp;
    if (c.live_) {
      c.live_ = false;
      c.on_deactivate();
    }
    // Routines and delayed calls end before on_destroy(), which only components that had
    // on_create() receive.
    stop_routines(c, "");
    cancel_invokes(c, "");
    if (c.created_) c.on_destroy();
    // Marks the component for remove_destroyed(), which drops it from order_.
    c.removed_ = true;
  }
}

void World::remove_destroyed() {
  if (doomed_.empty()) return;
  // Holds the objects until this method returns: order_ still points at their components, and the
  // clean-up below reads their removed_ flag.
  std::vector<std::unique_ptr<Object>> graveyard;
  // Teardown handlers may destroy further objects, so this repeats until none are queued.
  while (!doomed_.empty()) {
    auto handles = std::move(doomed_);
    doomed_.clear();
    for (auto h : handles) {
      // Skips a handle whose object was already taken out, perhaps along with an ancestor.
      if (h.slot >= slots_.size() || generations_[h.slot] != h.generation || !slots_[h.slot]) continue;
      Object* o = slots_[h.slot].get();
      remove_now(o);
      // Unlinks the object from its parent or the roots before it is freed, and through
      // scene_changed() makes the cached lists and hit result stale.
      detach(o);
      std::vector<Object*> stack{o};
      while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        for (auto* c : x->children_) stack.push_back(c);
        std::uint32_t slot = x->handle_.slot;
        // From here on, handles to this object no longer resolve, even after the slot is reused.
        ++generations_[slot];
        free_slots_.push_back(slot);
        graveyard.push_back(std::move(slots_[slot]));
      }
    }
  }
  order_.erase(std::remove_if(order_.begin(), order_.end(), [](Component* c) { return c->removed_; }), order_.end());
  // A routine whose code is running at this moment is spared, since erasing it would free the
  // frame it runs in.
  std::erase_if(tasks_, [](const auto& t) { return !t->running && (t->done || t->stopped); });
  std::erase_if(invokes_, [](const Invocation& i) { return i.owner == nullptr; });
}

// [SECTION] scenes

void World::replace_scene(const SceneDesc& scene) {
  for (Object* root : std::vector<Object*>(roots_))
    if (!root->keep_) destroy(root);
  // A component that loads a scene is still running; its objects go at the end of the frame like any destroyed.
  if (!stepping_) remove_destroyed();
  scene_name_ = scene.name;
  std::vector<PendingRef> pending;
  std::vector<Object*> built;
  for (const auto& root : scene.roots) built.push_back(build(root, nullptr, pending, false));
  // All roots are built and linked before the first is activated, so a handler in one root can
  // already follow references into another.
  resolve_pending(pending, built, false);
  for (Object* o : built) activate_tree(*o);
}

void World::load_scene(std::string_view name) {
  // Drops any background load, so a reference returned by load_scene_in_background() must not be
  // used after this.
  background_.reset();
  replace_scene(*resources_->scene(name));
}

SceneLoad& World::load_scene_in_background(std::string_view name) {
  // Only notes the name, replacing an earlier load and ending references to it. The reading starts
  // at the end of a frame, in switch_background_scene().
  background_ = std::make_unique<SceneLoad>();
  background_->scene_ = std::string(name);
  return *background_;
}

// Moves the background load on by at most one stage per frame.
void World::switch_background_scene() {
  if (!background_ || background_->switched_) return;
  if (!background_->ready_) {
    // Reading the scene queues the rendering of every sound it names; it is ready once they are rendered, so that
    // switching in never waits for a sound.
    if (!background_->desc_) background_->desc_ = resources_->scene(background_->scene_);
    background_->ready_ = resources_->sounds().rendered();
    // Returns even if the scene has just become ready, so the switch comes at the end of the next
    // frame at the earliest, and handlers can see progress() at 0.9 in between.
    return;
  }
  if (!background_->allowed_) return;
  // Set before the switch, so that handlers of the new scene already read a progress of 1.
  background_->switched_ = true;
  // The local copy is needed because a handler in the new scene may call load_scene(), which
  // discards background_ while replace_scene() is still using the description.
  SceneDescPtr desc = background_->desc_;
  replace_scene(*desc);
}

// [SECTION] messages

void World::send_message(Object* target, std::string_view name, const Arg& arg, bool require_receiver) {
  bool received = false;
  if (target && !target->destroyed_ && target->active_in_hierarchy_) {
    std::string key(name);
    for (std::size_t i = 0; i < target->components_.size(); ++i) {
      Component& c = *target->components_[i];
      // Having been created is enough: disabled components receive messages too, unlike pointer
      // events.
      if (!c.created_ || c.removed_) continue;
      auto it = c.info_->messages.find(key);
      if (it == c.info_->messages.end()) continue;
      received = true;
      it->second(c, arg);
    }
  }
  if (received || !require_receiver) return;
  std::string who = target ? target->name_ : std::string("null");
  log_.error("SendMessage " + std::string(name) + " has no receiver on " + who);
  if (tracing()) trace("msg", who + " " + std::string(name));
}

void World::queue_message(std::string object_name, std::string name, Arg arg) {
  queued_.push_back({std::move(object_name), std::move(name), std::move(arg)});
}

void World::deliver_queued_messages() {
  // Takes the queue first, so messages queued by the handlers wait for the next frame.
  auto queue = std::move(queued_);
  queued_.clear();
  for (auto& m : queue) {
    // Receivers are gathered before any handler runs, so handlers cannot change the tree during
    // the walk. One that an earlier handler destroys or switches off is passed over by
    // send_message().
    std::vector<Object*> targets;
    walk([&](Object* o) {
      if (!o->active_in_hierarchy_ || (m.object_name != "*" && o->name_ != m.object_name)) return;
      // A named message goes to one object only: the first in scene order that has a handler for
      // it. Objects of that name without a handler are passed over.
      if (m.object_name != "*" && !targets.empty()) return;
      for (auto& c : o->components_)
        if (c->created_ && c->info_->messages.count(m.name)) {
          targets.push_back(o);
          return;
        }
    });
    if (targets.empty()) {
      log_.warning("no receiver for " + m.name + " on " + m.object_name);
      continue;
    }
    for (Object* o : targets) send_message(o, m.name, m.arg);
  }
}

void World::run_pointer_handlers(Object* target, PointerEvent event) {
  if (!target || target->destroyed_ || !target->active_in_hierarchy_) return;
  for (std::size_t i = 0; i < target->components_.size(); ++i) {
    Component& c = *target->components_[i];
    if (!c.live_) continue;
    switch (event) {
      case PointerEvent::down: c.on_pointer_down(); break;
      case PointerEvent::drag: c.on_pointer_drag(); break;
      case PointerEvent::over: c.on_pointer_over(); break;
      case PointerEvent::enter: c.on_pointer_enter(); break;
      case PointerEvent::exit: c.on_pointer_exit(); break;
      case PointerEvent::up: c.on_pointer_up(); break;
      case PointerEvent::click: c.on_pointer_click(); break;
    }
    // The remaining components get nothing once a handler has destroyed the object or switched it
    // off.
    if (target->destroyed_ || !target->active_in_hierarchy_) return;
  }
}

Camera* World::main_camera() const {
  // A null result is cached too, until something marks the camera dirty again.
  if (!camera_dirty_) return main_camera_;
  camera_dirty_ = false;
  main_camera_ = nullptr;
  if (Object* o = find_with_tag("MainCamera"))
    if (auto* cam = o->get<Camera>(); cam && cam->live()) return main_camera_ = cam;
  // Without a live camera on the first active object tagged "MainCamera", the first live camera in
  // scene order serves.
  for (auto* cam : components<Camera>())
    if (cam->live()) return main_camera_ = cam;
  return nullptr;
}

void World::scene_changed() {
  canvases_dirty_ = colliders_dirty_ = camera_dirty_ = true;
  ui_changed();
}

UiInputField* World::text_focus() const {
  // Goes through the handle, so a field whose object was destroyed counts as no focus.
  Object* o = resolve(text_focus_);
  auto* field = o ? o->get<UiInputField>() : nullptr;
  return field && field->focused() ? field : nullptr;
}

void World::set_text_focus(UiInputField& field) { text_focus_ = field.object().handle(); }

const std::vector<UiCanvas*>& World::ui_canvases() const {
  if (canvases_dirty_) {
    canvases_dirty_ = false;
    canvases_.clear();
    for (UiCanvas* c : components<UiCanvas>())
      if (c->live()) canvases_.push_back(c);
    // The list arrives in scene order and the stable sort keeps that for equal values: A, B, C
    // with orders 1, 0, 1 become B, A, C.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](auto* a, auto* b) { return a->order < b->order; });
  }
  return canvases_;
}

const std::vector<BoxCollider*>& World::colliders() const {
  if (colliders_dirty_) {
    colliders_dirty_ = false;
    colliders_.clear();
    for (BoxCollider* b : components<BoxCollider>())
      if (b->live()) colliders_.push_back(b);
  }
  return colliders_;
}

World::Hit World::hit_test(Vec2 screen) const {
  // ui_version_ starts at 1 and the cached version at 0, so the first call always searches. The
  // cached plain pointer cannot outlive its object, because removal raises ui_version_.
  if (ui_hit_.version != ui_version_ || !(ui_hit_.at == screen)) {
    ui_hit_ = {screen, ui_version_, ui_hit_test(*this, screen)};
  }
  // The user interface covers the world: colliders are tried only when no element is hit.
  if (Object* ui = ui_hit_.object) return {ui, true};
  return {collider_hit_test(*this, screen), false};
}

void World::dispatch_pointer() {
  // A finger the platform no longer reports, with no lift seen, lifts where it was last.
  std::vector<Touch> vanished;
  // Gathered before any dispatch, because dispatch_finger() adds to and erases from fingers_.
  for (const Finger& f : fingers_)
    if (std::none_of(input_.touches().begin(), input_.touches().end(), [&](const Touch& t) { return t.id == f.id; }))
      vanished.push_back({f.id, f.at, {}, TouchPhase::ended});
  // Each finger in turn, the pointer queries following it; handlers cannot change this frame's input.
  for (const Touch& t : input_.touches()) dispatch_finger(t);
  for (const Touch& t : vanished) dispatch_finger(t);
  // Outside the dispatch, pointer queries follow the primary finger again.
  input_.point_at_primary();
}

void World::dispatch_finger(const Touch& t) {
  auto index_of = [&]() -> std::ptrdiff_t {
    auto found = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.id; });
    return found == fingers_.end() ? -1 : found - fingers_.begin();
  };
  std::ptrdiff_t i = index_of();
  if (i >= 0 && t.phase == TouchPhase::began) {
    // The platform reused the id of a finger whose lift it never reported: that one lifts first.
    dispatch_finger({t.id, fingers_[static_cast<std::size_t>(i)].at, {}, TouchPhase::ended});
    i = -1;
  }
  input_.point_at(t);
  if (i < 0) {
    if (!t.down()) return;  // the lift of a finger that never went down here
    Hit hit = hit_test(t.position);
    // Records the pressed object by handle, because it may be destroyed before the finger lifts.
    // Pressing on nothing is recorded as well, so that the later moves and lift are matched to
    // this finger.
    Finger f{t.id, hit.object ? hit.object->handle() : ObjectHandle{}, {}, t.position};
    if (hit.ui) f.ui_over = f.pressed;
    fingers_.push_back(f);
    if (hit.ui) run_pointer_handlers(hit.object, PointerEvent::enter);
    run_pointer_handlers(hit.object, PointerEvent::down);
    if (!hit.ui) run_pointer_handlers(hit.object, PointerEvent::over);
    return;
  }
  // A copy, since handlers run below; later changes look the finger up again by its id.
  const Finger f = fingers_[static_cast<std::size_t>(i)];
  fingers_[static_cast<std::size_t>(i)].at = t.position;
  if (t.down()) {
    // Dragging goes to the object first pressed, wherever the finger is now. It comes before the
    // hit test, so that anything the handler moves is already in place.
    if (!(t.delta == Vec2{})) run_pointer_handlers(resolve(f.pressed), PointerEvent::drag);
    Hit hit = hit_test(t.position);
    if (hit.ui || resolve(f.ui_over)) {
      Object* over = hit.ui ? hit.object : nullptr;
      Object* before = resolve(f.ui_over);
      // Exit and enter are sent only when the element under the finger changes: going from button
      // A to button B sends exit to A, then enter to B.
      if (over != before) {
        run_pointer_handlers(before, PointerEvent::exit);
        if (std::ptrdiff_t j = index_of(); j >= 0)
          fingers_[static_cast<std::size_t>(j)].ui_over = over ? over->handle() : ObjectHandle{};
        run_pointer_handlers(over, PointerEvent::enter);
      }
    }
    if (!hit.ui) run_pointer_handlers(hit.object, PointerEvent::over);
    return;
  }
  Object* pressed = resolve(f.pressed);
  // Tested before the up handlers, so that what they move or hide does not decide whether this was
  // a click.
  Hit hit = hit_test(t.position);
  run_pointer_handlers(pressed, PointerEvent::up);
  // A click needs the lift to land on the object first pressed. The null test matters because
  // pressing and lifting over nothing would otherwise compare equal.
  if (pressed && hit.object == pressed) run_pointer_handlers(pressed, PointerEvent::click);
  run_pointer_handlers(resolve(f.ui_over), PointerEvent::exit);
  std::erase_if(fingers_, [&](const Finger& g) { return g.id == t.id; });
}

// [SECTION] routines and delayed calls

void World::start_routine(Component& owner, std::string name, Routine routine) {
  if (!routine.valid()) return;
  // The object's activity decides, not the component's: the created step may start routines, and so may a
  // disabled component.
  if (owner.removed_ || !owner.object_->active_in_hierarchy_) {
    log_.warning("routine \"" + name + "\" not started: " + owner.object_->name_ + " is inactive");
    return;
  }
  auto task = std::make_unique<RoutineTask>();
  task->owner = &owner;
  task->name = std::move(name);
  task->root = std::move(routine);
  task->leaf = task->root.handle();
  task->leaf.promise().task = task.get();
  RoutineTask* t = task.get();
  // Stored before its first run, so that stop_routines() called from within the routine finds it.
  tasks_.push_back(std::move(task));
  // The routine runs at once, up to its first wait. `t` stays valid if that starts further
  // routines, because tasks_ holds pointers and growing it does not move the tasks.
  resume(*t);
}

void World::resume(RoutineTask& task) {
  task.running = true;
  // Cleared so that the routine's next wait starts afresh; run_routines() never resumes a task
  // left at `none`.
  task.wait = WaitKind::none;
  task.condition = nullptr;
  task.leaf.resume();
  task.running = false;
}

// Only marks the tasks, since a routine may stop itself while running; they are erased later by
// run_routines() or remove_destroyed().
void World::stop_routines(Component& owner, std::string_view name) {
  for (auto& t : tasks_)
    if (t->owner == &owner && (name.empty() || t->name == name)) t->stopped = true;
}

void World::run_routines(bool end_of_frame) {
  in_end_of_frame_ = end_of_frame;
  const auto frame = time_.frame;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.stopped || t.done || t.running || frame < t.ready_frame) continue;
    bool ready = false;
    switch (t.wait) {
      case WaitKind::end_of_frame: ready = end_of_frame; break;
      // The small allowance absorbs rounding in the summed frame times: at a game time of
      // 0.9999995, a wait until 1.0 is over.
      case WaitKind::seconds: ready = !end_of_frame && time_.game + 1e-6 >= t.wake_time; break;
      case WaitKind::next_frame: ready = !end_of_frame; break;
      case WaitKind::until: ready = !end_of_frame && t.condition && t.condition(); break;
      case WaitKind::none: break;
    }
    // Checked again because the condition just evaluated may itself have stopped the routine.
    if (ready && !t.stopped) resume(t);
  }
  in_end_of_frame_ = false;
  std::erase_if(tasks_, [](const auto& t) { return !t->running && (t->done || t->stopped); });
}

void World::add_invoke(Component& owner, std::string name, float delay) {
  // The frame after this one is the earliest, even with no delay: a call added in frame 10 with
  // delay 0 runs in frame 11.
  invokes_.push_back({&owner, std::move(name), time_.game + delay, time_.frame + 1});
}

// Cancelling clears the owner and leaves the entry in place; run_invokes() and remove_destroyed()
// erase such entries.
void World::cancel_invokes(Component& owner, std::string_view name) {
  for (auto& i : invokes_)
    if (i.owner == &owner && (name.empty() || i.name == name)) i.owner = nullptr;
}

bool World::has_invoke(const Component& owner, std::string_view name) const {
  for (auto& i : invokes_)
    if (i.owner == &owner && (name.empty() || i.name == name)) return true;
  return false;
}

void World::run_invokes() {
  if (invokes_.empty()) return;
  // Due calls leave invokes_ before any runs, so a handler can add the same call again, and
  // has_invoke() no longer reports the one being run.
  std::vector<Invocation> due;
  for (auto& i : invokes_)
    if (i.owner && time_.frame >= i.ready_frame && time_.game + 1e-6 >= i.due) {
      due.push_back(i);
      i.owner = nullptr;
    }
  std::erase_if(invokes_, [](const Invocation& i) { return i.owner == nullptr; });
  for (auto& i : due) {
    auto it = i.owner->info_->messages.find(i.name);
    if (it == i.owner->info_->messages.end()) {
      log_.error("Invoke: no method \"" + i.name + "\" on " + i.owner->info_->name);
      continue;
    }
    if (!i.owner->removed_) it->second(*i.owner, Arg{});
  }
}

// [SECTION] state

void* World::state_slot(int slot, const ClassInfo& info) {
  auto index = static_cast<std::size_t>(slot);
  // Slot numbers are shared by the whole process, so this world may skip some; those entries stay
  // null. Each state is made on first use.
  if (states_.size() <= index) states_.resize(index + 1);
  if (!states_[index]) states_[index] = info.make_state();
  return states_[index].get();
}

std::string World::state_json() {
  std::map<std::string, std::string> fields;
  for (const auto& info : registry_.classes()) {
    if (info->shared_fields.empty()) continue;
    // Asking for the state creates it if needed, so classes not used so far appear with their
    // initial values.
    const void* s = state_slot(info->state_slot, *info);
    for (const auto& f : info->shared_fields) fields[info->name + "." + f.name] = f.write(s);
  }
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : fields) {
    if (!first) out += ',';
    first = false;
    out += json_quote(key) + ":" + value;
  }
  return out + "}";
}

// [SECTION] frame

void World::step(float real_delta, PlatformInput input) {
  // While this is set, replace_scene() leaves removal to the end of the frame, because the
  // component asking for the scene is still running.
  stepping_ = true;
  ++time_.frame;
  time_.real_delta = real_delta;
  time_.real += real_delta;
  time_.delta = real_delta * time_.scale;
  time_.game += time_.delta;

  // 1. platform input and host callbacks
  input_.begin_frame(std::move(input));
  deliver_queued_messages();
  downloads_.deliver();
  // 2. pointer events
  dispatch_pointer();
  // 3. first-frame steps, including those of components made active by another's first frame
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Component* c = order_[i];
    // A component that becomes live behind the loop's position is not reached again and gets its
    // first frame in the next step().
    if (c->live_ && !c->started_ && !c->removed_) {
      c->started_ = true;
      c->on_first_frame();
    }
  }
  // 4. frame steps
  for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
    // The count is fixed before the loop, so components added by these handlers wait; they have
    // not had their first-frame step yet.
    Component* c = order_[i];
    if (c->live_ && c->started_ && !c->removed_ && !c->object_->destroyed_) c->on_frame();
  }
  // 5. delayed calls and routines
  run_invokes();
  run_routines(false);
  // 6. late steps
  for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
    Component* c = order_[i];
    if (c->live_ && c->started_ && !c->removed_ && !c->object_->destroyed_) c->on_late_frame();
  }
  // 7. render
  if (on_render) on_render();
  // 8. end-of-frame routines
  run_routines(true);
  // 9. removal of destroyed objects, then a background scene that may switch in
  remove_destroyed();
  // Cleared before the background switch, so that replace_scene() removes the old objects at once
  // instead of leaving them for another frame.
  stepping_ = false;
  switch_background_scene();
}

}  // namespace eng
