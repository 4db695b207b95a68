// The simpler toolbar button of the _toolScript_gun family: presses, releases and the FIRE hold go to the part it
// was handed as that part's own pointer handlers. Sits on the toolbar buttons of guns that carry _toolScript_gun.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class _toolScript_ButtonsReflection_gun : public eng::Component {
 public:
  float lastScale = 0;  ///< the time scale at the last pitch adjustment
  eng::Ref<> button;    ///< the gun part this button drives; unset, the button does nothing
  bool isInside = false;

  static void describe(eng::ClassTable<_toolScript_ButtonsReflection_gun>& t) {
    t.field("button", &_toolScript_ButtonsReflection_gun::button);
  }

  void on_frame() override;
  void on_deactivate() override { isInside = false; }
  void on_pointer_enter() override { isInside = true; }
  void on_pointer_exit() override { isInside = false; }
  void on_pointer_down() override;
  void on_pointer_up() override;
};

}  // namespace game
