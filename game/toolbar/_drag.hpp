// The drag of the zoomed gun: whether a finger is dragging it.
// The drag comes with the layout helpers; the gatling gun reads the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _drag : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<_drag>& t) {
    t.shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
