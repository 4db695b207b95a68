/*
 * The first frame only starts a routine, which does both the waiting and the removal.
 */
#include "game/mechanisms/Unisti.hpp"

#include "engine/world.hpp"

namespace game {

void Unisti::on_first_frame() { start_routine("UnistiGO"); }

eng::Routine Unisti::UnistiGO() {
  co_await eng::seconds(0.65f);
  world().destroy(&object());
}

}  // namespace game
