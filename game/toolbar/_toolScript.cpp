/*
 * Nine setters of one shape link the gun's parts to the buttons btn_gun_meny_1 to 9 of
 * panel_gun_menu, through hand_to_button. The panel is looked up once, in the first frame, so the
 * setters have to be called after that. Nothing is pressed here: _toolScript_ButtonsReflection on
 * the button later drives the part it received.
 */
#include "game/toolbar/_toolScript.hpp"

#include "engine/world.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection.hpp"
#include "game/toolbar/toolbar_button.hpp"

namespace game {

using toolbar::hand_to_button;
using Buttons = _toolScript_ButtonsReflection;

void _toolScript::describe(eng::ClassTable<_toolScript>& t) {
  t.field("scrFIRE", &_toolScript::scrFIRE)
      .field("scrRELOAD", &_toolScript::scrRELOAD)
      .field("scrLOCK", &_toolScript::scrLOCK)
      .field("scrCLIP", &_toolScript::scrCLIP)
      .field("scrAttGrenade", &_toolScript::scrAttGrenade)
      .field("scrRammingRod", &_toolScript::scrRammingRod)
      .field("scrSilencer", &_toolScript::scrSilencer)
      .field("scrGunStock", &_toolScript::scrGunStock)
      .field("scrFrontHandle", &_toolScript::scrFrontHandle)
      .message("FIRE", &_toolScript::FIRE)
      .message("RELOAD", &_toolScript::RELOAD)
      .message("LOCK", &_toolScript::LOCK)
      .message("CLIP", &_toolScript::CLIP)
      .message("AttGrenade", &_toolScript::AttGrenade)
      .message("Silencer", &_toolScript::Silencer)
      .message("GunStock", &_toolScript::GunStock)
      .message("FrontHandle", &_toolScript::FrontHandle)
      .message("RammingRod", &_toolScript::RammingRod);
}

void _toolScript::on_first_frame() { panel_gun_menu.set(find("panel_gun_menu")); }

// The number in the button's name decides what the part is sent later, as the button script
// chooses its message by that name. A part handed to btn_gun_meny_4, for example, gets
// SarzerFunkcijaNova on a press, so renumbering a line here changes how its part is driven.
void _toolScript::FIRE(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_1", scrFIRE); }
void _toolScript::RELOAD(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_2", scrRELOAD); }
void _toolScript::LOCK(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_3", scrLOCK); }
void _toolScript::CLIP(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_4", scrCLIP); }
void _toolScript::AttGrenade(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_5", scrAttGrenade); }
void _toolScript::Silencer(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_6", scrSilencer); }
void _toolScript::GunStock(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_7", scrGunStock); }
void _toolScript::FrontHandle(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_8", scrFrontHandle); }
// Button 9 has no message of its own and falls to the plain pointer-down and pointer-up handlers.
void _toolScript::RammingRod(int) { hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_9", scrRammingRod); }

}  // namespace game
