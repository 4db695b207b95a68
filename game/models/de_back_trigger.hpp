// A per-model exposed hammer: whether it is cocked.
// The hammer comes with the per-model guns; the model's reload script reads the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class de_back_trigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool de_trigger = false;
  };

  static void describe(eng::ClassTable<de_back_trigger>& t) {
    t.shared("de_trigger", &Shared::de_trigger);
  }
};

}  // namespace game
