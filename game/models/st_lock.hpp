// A per-model selector: which position the model's safety or fire-mode lever is in.
// The selector comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class st_lock : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool st_locked = true;
    bool st_auto = false;
    bool st_semi = false;
    bool st_round = false;
  };

  static void describe(eng::ClassTable<st_lock>& t) {
    t.shared("st_locked", &Shared::st_locked)
        .shared("st_auto", &Shared::st_auto)
        .shared("st_semi", &Shared::st_semi)
        .shared("st_round", &Shared::st_round);
  }
};

}  // namespace game
