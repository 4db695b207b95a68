/*
 * Keeps an object's place in the scene tree: lookup by name, parent and sibling order, transforms
 * and active flags. Position, rotation and scale are stored relative to the parent, and world
 * values are worked out on each call by walking up through parent_. An object without a parent is
 * listed in the world's roots_ instead of a parent's children_.
 */
#include "object.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/rect_transform.hpp"
#include "engine/world.hpp"

namespace eng {

Object::Object(World& world, ObjectHandle handle, std::string name)
    : world_(&world), handle_(handle), name_(std::move(name)) {}

Object::~Object() = default;

Object* Object::child(int i) const {
  if (i < 0 || i >= child_count()) return nullptr;
  return children_[static_cast<std::size_t>(i)];
}

Object* Object::find_child(std::string_view name) const {
  for (auto* c : children_)
    if (!c->destroyed_ && c->name_ == name) return c;
  return nullptr;
}

// Depth first: a match deep below an earlier child wins over a direct child further on. Destroyed
// objects are skipped with everything below them.
Object* Object::find_below(std::string_view name) const {
  for (auto* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c;
    if (Object* found = c->find_below(name)) return found;
  }
  return nullptr;
}

// An empty path gives this object itself. Each part takes the first live child of that name and
// never goes back to try a second one of the same name.
Object* Object::find_path(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    at = at->find_child(part);
    if (!at) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

bool Object::is_descendant_of(const Object* other) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

int Object::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Object::set_sibling_index(int index) {
  world_->scene_changed();
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so with three siblings an index of 9 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Object::set_parent(Object* parent, bool keep_world_transform) {
  // Moving an object under itself or its own descendant would close a loop that the walks up
  // parent_ never leave.
  if (parent == this || (parent && parent->is_descendant_of(this))) return;
  // Taken before detaching, while the old parent chain is still in place.
  Mat4 world = world_matrix();
  bool was_active = active_in_hierarchy_;
  world_->detach(this);
  world_->attach(this, parent);
  if (keep_world_transform) {
    Mat4 local = parent ? parent->world_matrix().inverse() * world : world;
    local.decompose(position_, rotation_, scale_);
  }
  bool now_active = active_self_ && (!parent || parent->active_in_hierarchy_);
  if (was_active != now_active) world_->on_activity_changed(*this, now_active);
}

Mat4 Object::world_matrix() const {
  Mat4 m = local_matrix();
  for (const Object* p = parent_; p; p = p->parent_) m = p->local_matrix() * m;
  return m;
}

Quat Object::rotation() const {
  Quat q = rotation_;
  for (const Object* p = parent_; p; p = p->parent_) q = p->rotation_ * q;
  return q;
}

// Multiplies scales axis by axis and ignores the rotations between: a child turned 90 degrees
// about z under a parent scaled (2, 1, 1) reports (2, 1, 1), though its y axis is the stretched
// one.
Vec3 Object::lossy_scale() const {
  Vec3 s = scale_;
  for (const Object* p = parent_; p; p = p->parent_) s = s * p->scale_;
  return s;
}

void Object::set_position(Vec3 world_position) {
  position_ = parent_ ? parent_->world_matrix().inverse().transform_point(world_position) : world_position;
}

void Object::set_rotation(Quat world_rotation) {
  rotation_ = parent_ ? parent_->rotation().inverse() * world_rotation : world_rotation;
}

void Object::set_active(bool active) {
  if (active_self_ == active || destroyed_) return;
  bool was = active_in_hierarchy_;
  active_self_ = active;
  bool now = active && (!parent_ || parent_->active_in_hierarchy_);
  // Under an inactive parent only active_self_ changes and the world is not told.
  if (was != now) world_->on_activity_changed(*this, now);
}

void Object::set_tag(std::string tag) {
  tag_ = std::move(tag);
  world_->scene_changed();
}

void Object::set_local_scale(Vec3 s) {
  if (s == scale_) return;
  scale_ = s;
  world_->ui_changed();
}

RectTransform& Object::ensure_rect() {
  // Marked as changed even when the rect exists, since the caller gets a reference it can write
  // through.
  world_->ui_changed();
  if (!rect_) rect_ = std::make_unique<RectTransform>();
  return *rect_;
}

void Object::attach_child(Object* child, int index) {
  if (index < 0 || index > child_count())
    children_.push_back(child);
  else
    children_.insert(children_.begin() + index, child);
}

void Object::detach_child(Object* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace eng
