/*
 * A once-a-second routine and the touch message share one countdown: the routine lowers it and
 * fades the toolbar buttons when it reads 1, while a touch refills it and makes them opaque at
 * once.
 */
#include "game/shell/main_panel_gun_menu.hpp"

#include <string>

#include "engine/ui_image.hpp"
#include "engine/world.hpp"

namespace game {

void main_panel_gun_menu::describe(eng::ClassTable<main_panel_gun_menu>& t) {
  t.field("cekaj_smanji_alpha", &main_panel_gun_menu::cekaj_smanji_alpha)
      .field("buttonChangeColor", &main_panel_gun_menu::buttonChangeColor)
      .field("ChangeColor", &main_panel_gun_menu::ChangeColor)
      .message("SET_cekaj_smanji_alpha", &main_panel_gun_menu::SET_cekaj_smanji_alpha)
      .routine("SmanjiAlpha", &main_panel_gun_menu::SmanjiAlpha);
}

void main_panel_gun_menu::on_first_frame() {
  if (eng::Object* button = buttonChangeColor.object()) button->set_active(ChangeColor);
}

void main_panel_gun_menu::on_activate() {
  // Leaving the gun view stops the routine; every gun view starts its own count, opaque.
  cekaj_smanji_alpha = 5;
  set_toolbar_alpha(1);
  start_routine("SmanjiAlpha");
}

eng::Routine main_panel_gun_menu::SmanjiAlpha() {
  for (;;) {
    // Starting from 5, the passes read 5, 4, 3, 2, 1, so the fade falls on the fifth pass, about
    // four seconds after the first. The count then rests at 0 and the loop changes nothing until
    // it is refilled.
    if (cekaj_smanji_alpha == 1) set_toolbar_alpha(0.5f);
    if (cekaj_smanji_alpha > 0) cekaj_smanji_alpha -= 1;
    co_await eng::seconds(1);
  }
}

void main_panel_gun_menu::SET_cekaj_smanji_alpha() {
  cekaj_smanji_alpha = 5;
  set_toolbar_alpha(1);
}

void main_panel_gun_menu::set_toolbar_alpha(float alpha) {
  for (int i = 1; i <= 9; ++i) {
    eng::Object* button = object().find_child("btn_gun_meny_" + std::to_string(i));
    auto* image = button ? button->get<eng::UiImage>() : nullptr;
    if (!image) continue;
    eng::Color c = image->color();
    c.a = alpha;
    image->set_color(c);
  }
}

}  // namespace game
