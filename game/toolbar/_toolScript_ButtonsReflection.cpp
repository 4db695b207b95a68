/*
 * Translates a press or release into what the part in button reacts to, chosen by this object's
 * own name: on a press, buttons 2 to 8 send a named message and the others run pointer handlers.
 * Presses and releases are not mirror images, so both chains need a look when a button changes.
 */
#include "game/toolbar/_toolScript_ButtonsReflection.hpp"

#include <string>

#include "engine/world.hpp"
#include "game/toolbar/toolbar_button.hpp"

namespace game {

void _toolScript_ButtonsReflection::on_frame() { toolbar::hold_while_inside(*this, isInside, lastScale, button); }

void _toolScript_ButtonsReflection::on_pointer_down() {
  // Runs before the part is checked, so a button without a part still goes through it.
  toolbar::slowdown(world(), lastScale);
  eng::Object* target = button.object();
  if (!target) return;
  const std::string& name = object().name();
  auto send = [&](std::string_view message) { world().send_message(target, message, {}, true); };
  if (name == toolbar::kFireButton) {
    world().run_pointer_handlers(target, eng::PointerEvent::over);
  } else if (name == "btn_gun_meny_2") {
    send("RepetiranjeOnButton");
  } else if (name == "btn_gun_meny_3" || name == "btn_gun_meny_5") {
    send("LockState");
  } else if (name == "btn_gun_meny_4") {
    send("SarzerFunkcijaNova");
    world().log().normal("   !!!     btn_gun_meny_3     SARZER  !!!");
  } else if (name == "btn_gun_meny_6") {
    send("DodajMoon");
  } else if (name == "btn_gun_meny_7") {
    send("StaviKapislu");
  } else if (name == "btn_gun_meny_8") {
    send("DodajBarut");
  } else {
    world().run_pointer_handlers(target, eng::PointerEvent::down);
  }
}

void _toolScript_ButtonsReflection::on_pointer_up() {
  toolbar::slowdown(world(), lastScale);
  eng::Object* target = button.object();
  const std::string& name = object().name();
  // One press of RELOAD works the handle once; its release must not work it again.
  if (!target || name == "btn_gun_meny_2") return;
  if (name == "btn_gun_meny_6") {
    world().log().normal(name + " released");
    world().send_message(target, "PrstGore", {}, true);
    return;
  }
  // The press message was the whole action for these two, so the part is told nothing on release.
  if (name == "btn_gun_meny_7" || name == "btn_gun_meny_8") {
    world().log().normal(name + " released");
    return;
  }
  // Buttons 3, 4 and 5 also arrive here: their press was a message, yet their release is a
  // pointer-up.
  world().run_pointer_handlers(target, eng::PointerEvent::up);
}

}  // namespace game
