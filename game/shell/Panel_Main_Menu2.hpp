// The gun selection menu: the current menu position, its gun index and the menu itself.
// Its paging and gun button come with the shell; the gun scene and the driver use these fields now.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class Panel_Main_Menu2 : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int pozicija = 0;
    int pozicija_vr = 0;
    eng::Ref<Panel_Main_Menu2> Instance;
  };

  static void describe(eng::ClassTable<Panel_Main_Menu2>& t) {
    t.shared("pozicija", &Shared::pozicija)
        .shared("pozicija_vr", &Shared::pozicija_vr)
        .shared("Instance", &Shared::Instance);
  }

  /// The menu is reachable through Instance from the moment it is created.
  void on_create() override { state<Panel_Main_Menu2>().Instance = this; }
};

}  // namespace game
