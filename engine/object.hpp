// A scene object: name, tag, place in the hierarchy, transform, activity and its components.
// Created and destroyed only through the world; components and front ends read and move it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace eng {

class World;
class Component;
struct RectTransform;

/// A handle to an object that reads as null once the object has been destroyed.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0 is never a live object's
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

class Object {
 public:
  Object(World& world, ObjectHandle handle, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] ObjectHandle handle() const { return handle_; }

  [[nodiscard]] const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);

  // [SECTION] hierarchy
  [[nodiscard]] Object* parent() const { return parent_; }
  [[nodiscard]] const std::vector<Object*>& children() const { return children_; }
  [[nodiscard]] int child_count() const { return static_cast<int>(children_.size()); }
  /// The i-th child, inactive ones included; null when there is none.
  [[nodiscard]] Object* child(int i) const;
  /// A direct child by name, inactive ones included.
  [[nodiscard]] Object* find_child(std::string_view name) const;
  /// The first descendant with this name, depth first in child order, inactive ones included.
  [[nodiscard]] Object* find_below(std::string_view name) const;
  /// A descendant by a path of names separated by '/', inactive ones included.
  [[nodiscard]] Object* find_path(std::string_view path) const;
  /// Moves under `parent` (null: a root), at the end of its children; keeps the world transform when asked.
  void set_parent(Object* parent, bool keep_world_transform = true);
  [[nodiscard]] int sibling_index() const;
  void set_sibling_index(int index);
  [[nodiscard]] bool is_descendant_of(const Object* other) const;

  // [SECTION] transform
  [[nodiscard]] Vec3 local_position() const { return position_; }
  [[nodiscard]] Quat local_rotation() const { return rotation_; }
  [[nodiscard]] Vec3 local_euler() const { return rotation_.euler(); }
  [[nodiscard]] Vec3 local_scale() const { return scale_; }
  void set_local_position(Vec3 p) { position_ = p; }
  void set_local_rotation(Quat q) { rotation_ = q; }
  void set_local_euler(Vec3 degrees) { rotation_ = Quat::from_euler(degrees); }
  void set_local_scale(Vec3 s);
  [[nodiscard]] Mat4 local_matrix() const { return Mat4::trs(position_, rotation_, scale_); }
  [[nodiscard]] Mat4 world_matrix() const;
  [[nodiscard]] Vec3 position() const { return world_matrix().translation(); }
  [[nodiscard]] Quat rotation() const;
  [[nodiscard]] Vec3 euler() const { return rotation().euler(); }
  [[nodiscard]] Vec3 lossy_scale() const;
  void set_position(Vec3 world_position);
  void set_rotation(Quat world_rotation);
  void set_euler(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
  /// Moves by a world-space offset.
  void translate(Vec3 offset) { set_position(position() + offset); }

  // [SECTION] activity
  [[nodiscard]] bool active_self() const { return active_self_; }
  [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Runs becoming-active or becoming-inactive on every component below whose activity changes.
  void set_active(bool active);
  [[nodiscard]] bool destroyed() const { return destroyed_; }
  [[nodiscard]] bool kept_on_scene_change() const { return keep_; }

  // [SECTION] components
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  [[nodiscard]] T* get() const;
  template <class T>
  [[nodiscard]] T* get_in_children() const;
  template <class T>
  T* add();

  // [SECTION] user interface placement (objects under a canvas)
  [[nodiscard]] const RectTransform* rect() const { return rect_.get(); }
  /// The placement to change (made on first use); the user interface is laid out anew after a change.
  RectTransform& ensure_rect();

 private:
  friend class World;
  void attach_child(Object* child, int index = -1);
  void detach_child(Object* child);

  World* world_;
  ObjectHandle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 position_{};
  Quat rotation_{};
  Vec3 scale_{1, 1, 1};
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the world attaches it
  bool destroyed_ = false;
  bool keep_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<RectTransform> rect_;
};

}  // namespace eng
