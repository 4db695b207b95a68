// A box the pointer can touch: pointer events go to the object of the nearest enabled box under the finger.
// Hit-tested by the world's pointer step; switched off and on by components through set_enabled.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace eng {

class BoxCollider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};

  static void describe(ClassTable<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
  }

  /// The box's centre in world space.
  [[nodiscard]] Vec3 world_center() const;
  /// Whether the world point lies inside the box, seen along the view axis.
  [[nodiscard]] bool contains(Vec3 world_point) const;
};

/// The object of the nearest live box under a screen pixel, or null.
[[nodiscard]] Object* collider_hit_test(const World& world, Vec2 screen);

}  // namespace eng
