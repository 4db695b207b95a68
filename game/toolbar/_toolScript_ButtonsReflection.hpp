// A toolbar button beside the gun: forwards its presses, releases and the FIRE hold to the gun part it was handed,
// as the messages that part understands. Sits on "btn_gun_meny_1".."9"; _toolScript hands it its part.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class _toolScript_ButtonsReflection : public eng::Component {
 public:
  float lastScale = 0;  ///< the time scale at the last pitch adjustment
  eng::Ref<> button;    ///< the gun part this button drives; unset, the button does nothing
  bool isInside = false;

  static void describe(eng::ClassTable<_toolScript_ButtonsReflection>& t) {
    t.field("button", &_toolScript_ButtonsReflection::button);
  }

  void on_frame() override;
  void on_deactivate() override { isInside = false; }
  void on_pointer_enter() override { isInside = true; }
  void on_pointer_exit() override { isInside = false; }
  void on_pointer_down() override;
  void on_pointer_up() override;
};

}  // namespace game
