// The mirrored gun view: whether the view is flipped left to right.
// The mirror comes with the effects; the gun scene sets the flag one frame after applying the settings.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class mirror : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool mirorBool = false;
  };

  static void describe(eng::ClassTable<mirror>& t) {
    t.shared("mirorBool", &Shared::mirorBool);
  }
};

}  // namespace game
