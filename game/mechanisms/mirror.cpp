/*
 * Derives the sign from the shared flag each late frame and tells the camera.
 */
#include "game/mechanisms/mirror.hpp"

#include "engine/world.hpp"

namespace game {

void mirror::on_late_frame() {
  mir = state<mirror>().mirorBool ? -1 : 1;
  if (eng::Camera* view = camera.get()) view->set_mirrored(mir == -1);
}

}  // namespace game
