// The exposed hammer of the generic gun family: whether it is cocked.
// The hammer comes with the mechanisms; the triggers and the handle read the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class orozS : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool cocked = false;
  };

  static void describe(eng::ClassTable<orozS>& t) {
    t.shared("cocked", &Shared::cocked);
  }
};

}  // namespace game
