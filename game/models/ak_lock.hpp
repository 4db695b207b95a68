// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class ak_lock : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool ak_locked = false;
    bool ak_auto = false;
    bool ak_semi = false;
    bool ak_round = false;
  };

  static void describe(eng::ClassTable<ak_lock>& t) {
    t.shared("ak_locked", &Shared::ak_locked)
        .shared("ak_auto", &Shared::ak_auto)
        .shared("ak_semi", &Shared::ak_semi)
        .shared("ak_round", &Shared::ak_round);
  }
};

}  // namespace game
