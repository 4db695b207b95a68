// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class p250_lock_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool p250_locked = true;
    bool p250_fire = false;
  };

  static void describe(eng::ClassTable<p250_lock_script>& t) {
    t.shared("p250_locked", &Shared::p250_locked)
        .shared("p250_fire", &Shared::p250_fire);
  }
};

}  // namespace game
