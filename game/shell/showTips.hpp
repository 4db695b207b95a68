// The state of the menu's tips toggle "ShowTips". Sits on the toggle, which calls tipsOffOn on every change.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class showTips : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool tipsOn = false;  ///< the tips toggle is on
  };

  static void describe(eng::ClassTable<showTips>& t) {
    t.shared("tipsOn", &Shared::tipsOn).message("tipsOffOn", &showTips::tipsOffOn);
  }

  void on_first_frame() override;
  /// Flips the tips state.
  void tipsOffOn();
};

}  // namespace game
