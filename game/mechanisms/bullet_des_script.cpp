/*
 * One message handler that logs and then destroys its own object.
 */
#include "game/mechanisms/bullet_des_script.hpp"

#include "engine/world.hpp"

namespace game {

void bullet_des_script::UnistiME() {
  world().log().normal("UnistiMetak");
  world().destroy(&object());
}

}  // namespace game
