/*
 * Keeps nine gun part references and answers nine messages, each of which passes one part to one
 * button under the toolbar panel. The panel is looked up by name on the first frame and then
 * shared by every setter. A message sent before that finds no panel and hands over nothing, and a
 * missing button or button component is skipped in the same way.
 */
#include "game/toolbar/_toolScript_gun.hpp"

#include "engine/world.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection_gun.hpp"
#include "game/toolbar/toolbar_button.hpp"

namespace game {

using toolbar::hand_to_button;
using Buttons = _toolScript_ButtonsReflection_gun;

// The strings are the names under which fields and messages are bound, so renaming one breaks data
// that uses it, odd spellings included.
void _toolScript_gun::describe(eng::ClassTable<_toolScript_gun>& t) {
  t.field("scrFIRE", &_toolScript_gun::scrFIRE)
      .field("scrRELOAD", &_toolScript_gun::scrRELOAD)
      .field("scrLOCK", &_toolScript_gun::scrLOCK)
      .field("scrCLIP", &_toolScript_gun::scrCLIP)
      .field("scrAttGrenade", &_toolScript_gun::scrAttGrenade)
      .field("scrFireGranade", &_toolScript_gun::scrFireGranade)
      .field("scrSilencer", &_toolScript_gun::scrSilencer)
      .field("scrGunStock", &_toolScript_gun::scrGunStock)
      .field("scrFrontHandle", &_toolScript_gun::scrFrontHandle)
      .message("FIRE", &_toolScript_gun::FIRE)
      .message("RELOAD", &_toolScript_gun::RELOAD)
      .message("LOCK", &_toolScript_gun::LOCK)
      .message("CLIP", &_toolScript_gun::CLIP)
      .message("AttGrenade", &_toolScript_gun::AttGrenade)
      .message("Silencer", &_toolScript_gun::Silencer)
      .message("GunStock", &_toolScript_gun::GunStock)
      .message("FrontHandle", &_toolScript_gun::FrontHandle)
      .message("FireGranade", &_toolScript_gun::FireGranade);
}

// The panel is not among the described fields, so this lookup is what fills it.
void _toolScript_gun::on_first_frame() { panel_gun_menu.set(find("panel_gun_menu")); }

// The argument is ignored here and in the setters below. Button 1 is also kFireButton, so this
// part alone receives the hold.
void _toolScript_gun::FIRE(int) {
  world().log().normal("FIREEE");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_1", scrFIRE);
}
void _toolScript_gun::RELOAD(int) {
  world().log().normal("RELOAD");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_2", scrRELOAD);
}
void _toolScript_gun::LOCK(int) {
  world().log().normal("LOCK");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_3", scrLOCK);
}
void _toolScript_gun::CLIP(int) {
  world().log().normal("CLIP");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_4", scrCLIP);
}
void _toolScript_gun::AttGrenade(int) {
  world().log().normal("AttGrenade");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_5", scrAttGrenade);
}
void _toolScript_gun::Silencer(int) {
  world().log().normal("Silencer");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_6", scrSilencer);
}
void _toolScript_gun::GunStock(int) {
  world().log().normal("GunStock");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_7", scrGunStock);
}
void _toolScript_gun::FrontHandle(int) {
  world().log().normal("FrontHandle");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_8", scrFrontHandle);
}
// Takes button 9 although its field is declared sixth: the button numbers follow the setters'
// order.
void _toolScript_gun::FireGranade(int) {
  world().log().normal("FireGranade");
  hand_to_button<Buttons>(panel_gun_menu, "btn_gun_meny_9", scrFireGranade);
}

}  // namespace game
