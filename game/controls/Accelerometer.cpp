#include "game/controls/Accelerometer.hpp"

#include "engine/world.hpp"

namespace game {

void Accelerometer::on_frame() {
  // Degrees per frame, not per second: the turn follows the frame rate, as the tilt always has.
  const float degrees = -3.f * world().input().acceleration().x;
  if (degrees == 0) return;
  eng::Object& o = object();
  o.set_local_rotation(o.local_rotation() * eng::Quat::from_euler({0, 0, degrees}));
}

}  // namespace game
