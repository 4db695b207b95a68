// The camera zoom: the zoom level of the gun view, 0 (whole gun) to 2 (closest).
// The zoom comes with the effects; the gun scene resets the level when it builds a gun.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class btn_Zoom : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int zoom_ratio = 0;
  };

  static void describe(eng::ClassTable<btn_Zoom>& t) {
    t.shared("zoom_ratio", &Shared::zoom_ratio);
  }
};

}  // namespace game
