/*
 * Converts between world points and screen pixels, using one scale for both axes taken from the
 * screen height. Apart from depth the two conversions undo each other, so a change to one needs
 * its inverse in the other.
 */
#include "camera.hpp"

#include "engine/world.hpp"

namespace eng {

float Camera::aspect() const {
  return static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
}

// Size 5 on a screen 800 high gives 800 * 0.5 / 5 = 80; size must not be 0.
float Camera::pixels_per_unit() const { return static_cast<float>(world().screen_height()) * 0.5f / size; }

Vec2 Camera::world_to_screen(Vec3 p) const {
  Vec3 eye = object().position();
  float dx = p.x - eye.x;
  if (mirrored_) dx = -dx;
  float k = pixels_per_unit();
  return {world().screen_width() * 0.5f + dx * k, world().screen_height() * 0.5f + (p.y - eye.y) * k};
}

Vec3 Camera::screen_to_world(Vec2 s, float world_z) const {
  Vec3 eye = object().position();
  float k = pixels_per_unit();
  float dx = (s.x - world().screen_width() * 0.5f) / k;
  if (mirrored_) dx = -dx;
  return {eye.x + dx, eye.y + (s.y - world().screen_height() * 0.5f) / k, world_z};
}

}  // namespace eng
