// The ammunition lid and hopper: whether it is open and whether it belongs to gun 17.
// The lid comes with the refill panel; the magazine and the trigger read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class PanelUp : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool panelOpen = false;
    bool gun_17_static = false;
  };

  bool gun_17 = false;

  static void describe(eng::ClassTable<PanelUp>& t) {
    t.shared("panelOpen", &Shared::panelOpen)
        .shared("gun_17_static", &Shared::gun_17_static)
        .field("gun_17", &PanelUp::gun_17);
  }
};

}  // namespace game
