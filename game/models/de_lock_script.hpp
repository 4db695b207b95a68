// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class de_lock_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool de_locked = true;
    bool de_fire = false;
  };

  static void describe(eng::ClassTable<de_lock_script>& t) {
    t.shared("de_locked", &Shared::de_locked)
        .shared("de_fire", &Shared::de_fire);
  }
};

}  // namespace game
