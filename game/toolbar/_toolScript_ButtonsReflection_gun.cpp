/*
 * Passes presses and releases to the part's pointer handlers whatever the button's name, with one
 * exception: the fire button's press arrives as over instead of down. Its release is still an
 * ordinary up.
 */
#include "game/toolbar/_toolScript_ButtonsReflection_gun.hpp"

#include "engine/world.hpp"
#include "game/toolbar/toolbar_button.hpp"

namespace game {

void _toolScript_ButtonsReflection_gun::on_frame() {
  toolbar::hold_while_inside(*this, isInside, lastScale, button);
}

void _toolScript_ButtonsReflection_gun::on_pointer_down() {
  toolbar::slowdown(world(), lastScale);
  world().log().normal(object().name() + " down");
  eng::Object* target = button.object();
  if (!target) return;
  // Other buttons stop here; going on would send their part an over as well.
  if (object().name() != toolbar::kFireButton) return world().run_pointer_handlers(target, eng::PointerEvent::down);
  world().run_pointer_handlers(target, eng::PointerEvent::over);
  world().log().normal(object().name() + " fire held");
}

void _toolScript_ButtonsReflection_gun::on_pointer_up() {
  toolbar::slowdown(world(), lastScale);
  world().log().normal(object().name() + " up");
  if (eng::Object* target = button.object()) world().run_pointer_handlers(target, eng::PointerEvent::up);
}

}  // namespace game
