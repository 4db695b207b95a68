// The M4A1's reload panel: whether it is open.
// The panel comes with the per-model guns; the M4A1's trigger and counter read the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class M4A1_panel_open_closed : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool M4A1_panel_opened = false;
  };

  static void describe(eng::ClassTable<M4A1_panel_open_closed>& t) {
    t.shared("M4A1_panel_opened", &Shared::M4A1_panel_opened);
  }
};

}  // namespace game
