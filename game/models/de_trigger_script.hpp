// A per-model trigger: shots since the model's magazine script last reset the count.
// The trigger comes with the per-model guns; the model's magazine script reads and resets P.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class de_trigger_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int P = 0;
  };

  static void describe(eng::ClassTable<de_trigger_script>& t) {
    t.shared("P", &Shared::P);
  }
};

}  // namespace game
