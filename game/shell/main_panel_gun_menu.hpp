// The gun view's toolbar panel "panel_gun_menu": fades the toolbar buttons when they have not been touched for a
// few seconds and shows the colour-change button where the gun offers it. The toolbar buttons call it on a touch.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class main_panel_gun_menu : public eng::Component {
 public:
  int cekaj_smanji_alpha = 5;  ///< seconds left before the toolbar fades
  eng::Ref<> buttonChangeColor;
  bool ChangeColor = false;  ///< the gun offers colour change

  static void describe(eng::ClassTable<main_panel_gun_menu>& t);

  /// A toolbar button was touched: the toolbar is opaque again for the next few seconds.
  void SET_cekaj_smanji_alpha();

  void on_first_frame() override;
  void on_activate() override;

 private:
  eng::Routine SmanjiAlpha();
  void set_toolbar_alpha(float alpha);
};

}  // namespace game
