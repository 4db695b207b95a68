#include "game/shell/help.hpp"

#include "engine/world.hpp"

namespace game {

void help::on_first_frame() {
  started_ = true;
  start_routine("startHelp");
}

void help::on_activate() {
  // Hiding the hint's screen stops its timer; shown again, the hint still goes away instead of staying for good.
  if (started_) start_routine("startHelp");
}

eng::Routine help::startHelp() {
  co_await eng::seconds(singleShot ? 0.7f : 1.5f);
  world().destroy(&object());
}

}  // namespace game
