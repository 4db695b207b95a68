/*
 * Finds which box collider lies under a screen position. Each box is tested at its own centre's
 * depth, in its object's local space, and the hit with the smallest z offset from the camera wins.
 */
#include "box_collider.hpp"

#include <cmath>

#include "engine/camera.hpp"
#include "engine/world.hpp"

namespace eng {

Vec3 BoxCollider::world_center() const { return object().world_matrix().transform_point(center); }

bool BoxCollider::contains(Vec3 p) const {
  // The inverse undoes the object's rotation and scale, leaving a plain comparison with half the
  // size.
  Mat4 inv = object().world_matrix().inverse();
  Vec3 local = inv.transform_point(p);
  // Project along the view axis: compare in the box's own x and y only.
  return std::abs(local.x - center.x) <= std::abs(size.x) * 0.5f &&
         std::abs(local.y - center.y) <= std::abs(size.y) * 0.5f;
}

Object* collider_hit_test(const World& world, Vec2 screen) {
  Camera* cam = world.main_camera();
  if (!cam) return nullptr;
  float eye_z = cam->object().position().z;
  Object* best = nullptr;
  float best_distance = 0;
  for (BoxCollider* box : world.colliders()) {
    Vec3 c = box->world_center();
    Vec3 p = cam->screen_to_world(screen, c.z);
    if (!box->contains(p)) continue;
    float distance = c.z - eye_z;
    // The strict comparison lets the earlier collider keep a tie.
    if (!best || distance < best_distance) {
      best = &box->object();
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace eng
