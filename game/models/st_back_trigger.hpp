// A per-model exposed hammer: whether it is cocked.
// The hammer comes with the per-model guns; the model's reload script reads the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class st_back_trigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool st_trigger = false;
  };

  static void describe(eng::ClassTable<st_back_trigger>& t) {
    t.shared("st_trigger", &Shared::st_trigger);
  }
};

}  // namespace game
