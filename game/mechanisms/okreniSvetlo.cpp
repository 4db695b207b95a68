/*
 * Keeps the object's own x and z angles and replaces y with 290 or 335. "SvetloRev" gets the
 * result at the end of the activation frame, the object itself on its first frame.
 */
#include "game/mechanisms/okreniSvetlo.hpp"

#include "engine/world.hpp"

namespace game {

eng::Vec3 okreniSvetlo::heading() const {
  const eng::Vec3 e = object().euler();
  return {e.x, darker ? 290.f : 335.f, e.z};
}

void okreniSvetlo::on_activate() {
  temp1 = heading();
  temp2 = heading();
  start_routine("ProveriSvetlo");
}

eng::Routine okreniSvetlo::ProveriSvetlo() {
  co_await eng::end_of_frame();
  if (eng::Object* reverse = find("SvetloRev")) reverse->set_euler(temp1);
}

void okreniSvetlo::on_first_frame() {
  temp1 = heading();
  temp2 = heading();
  if (find("SvetloRev")) object().set_euler(temp1);
}

}  // namespace game
