// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class lock_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool lock_locked = true;
    bool lock_semi = false;
    bool lock_auto = false;
    bool lock_round = false;
  };

  static void describe(eng::ClassTable<lock_script>& t) {
    t.shared("lock_locked", &Shared::lock_locked)
        .shared("lock_semi", &Shared::lock_semi)
        .shared("lock_auto", &Shared::lock_auto)
        .shared("lock_round", &Shared::lock_round);
  }
};

}  // namespace game
