/*
 * Turns the object by RotationSpeed times the frame's length: 60 over 0.02 seconds gives 1.2
 * degrees.
 */
#include "game/toolbar/_rotate.hpp"

#include "engine/world.hpp"

namespace game {

void _rotate::on_late_frame() {
  eng::Object* spun = OriginTransform.object();
  if (!spun) return;
  const float degrees = RotationSpeed * world().time().delta;
  spun->set_local_rotation(spun->local_rotation() * eng::Quat::from_euler({0, degrees, 0}));
}

}  // namespace game
