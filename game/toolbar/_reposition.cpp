/*
 * Turns a screen point in the middle column, 1 percent of the height up, into a world position; a
 * height of 1920 gives 19.2 pixels.
 */
#include "game/toolbar/_reposition.hpp"

#include "engine/camera.hpp"
#include "engine/world.hpp"

namespace game {

void _reposition::on_first_frame() {
  eng::Camera* camera = world().main_camera();
  if (!camera) return;
  const int column = world().screen_width() / 2;
  const eng::Vec2 screen{static_cast<float>(column), 0.01f * static_cast<float>(world().screen_height())};
  const eng::Vec3 at = camera->screen_to_world(screen, 0);
  pos = {at.x, at.y};
  object().set_position({pos.x, pos.y, 0});
}

}  // namespace game
