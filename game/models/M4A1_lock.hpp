// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class M4A1_lock : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool M4A1_locked = true;
    bool M4A1_fire = false;
  };

  static void describe(eng::ClassTable<M4A1_lock>& t) {
    t.shared("M4A1_locked", &Shared::M4A1_locked)
        .shared("M4A1_fire", &Shared::M4A1_fire);
  }
};

}  // namespace game
