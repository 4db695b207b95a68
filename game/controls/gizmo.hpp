// The slide and bolt reload handle: its chamber and finger flags and the per-gun handle settings.
// The handle comes with the controls; the counters and the triggers read these fields now.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class gizmo : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool repetiranje = false;
    bool OnceReloaded = false;
    bool prstDole = false;
  };

  bool NoAnimOnMouseUp = false;
  float XlockMax = 0;

  static void describe(eng::ClassTable<gizmo>& t) {
    t.shared("repetiranje", &Shared::repetiranje)
        .shared("OnceReloaded", &Shared::OnceReloaded)
        .shared("prstDole", &Shared::prstDole)
        .field("NoAnimOnMouseUp", &gizmo::NoAnimOnMouseUp)
        .field("XlockMax", &gizmo::XlockMax);
  }
};

}  // namespace game
