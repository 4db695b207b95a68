/*
 * Keeps the grabbed point of the object under the finger: the press records depth and offset, and
 * each drag event adds that offset to the finger's current world point. A press raises the shared
 * prstDole whatever the zoom, while moving needs a zoom_ratio other than 0.
 */
#include "game/toolbar/_drag.hpp"

#include <string_view>

#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/mechanisms/btn_Zoom.hpp"

namespace game {

namespace {

// Matches anywhere in the name, so a prefix before the marker is accepted.
bool is_left_over_round(const std::string& name) {
  constexpr std::string_view kMarkers[] = {"_bullet(Clone)", "_bullet_1(Clone)", "_shell(Clone)",
                                           "ShellAnimHold(Clone)", "AnimHold_Bullet_Rif(Clone)"};
  for (std::string_view marker : kMarkers)
    if (name.find(marker) != std::string::npos) return true;
  return false;
}

}  // namespace

void _drag::on_activate() {
  for (eng::Object* o : world().objects())
    if (is_left_over_round(o->name())) world().destroy(o);
}

eng::Vec3 _drag::world_under_finger() const {
  eng::Camera* camera = world().main_camera();
  return camera ? camera->screen_to_world(world().input().pointer_position(), screenPoint.z) : eng::Vec3{};
}

void _drag::on_pointer_down() {
  eng::Camera* camera = world().main_camera();
  if (!camera) return;
  const eng::Vec3 at = object().position();
  const eng::Vec2 screen = camera->world_to_screen(at);
  screenPoint = {screen.x, screen.y, at.z};
  // Needs screenPoint.z from the line above. An object at x 2 and a finger at 1.5 give 0.5, so a
  // finger at 3 later puts the object at 3.5.
  offset = at - world_under_finger();
  state<_drag>().prstDole = true;
}

void _drag::on_pointer_drag() {
  if (state<btn_Zoom>().zoom_ratio == 0) return;
  // Without a camera the finger's point would be zero and the object would jump to the bare
  // offset.
  if (!world().main_camera()) return;
  object().set_position(world_under_finger() + offset);
}

}  // namespace game
