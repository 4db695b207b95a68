// The external hammer of the lever and pump guns: whether it is cocked.
// The hammer comes with the mechanisms; the shotgun trigger reads the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class orozShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool cocked = false;
  };

  static void describe(eng::ClassTable<orozShotgun>& t) {
    t.shared("cocked", &Shared::cocked);
  }
};

}  // namespace game
