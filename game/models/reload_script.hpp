// A per-model reload handle: round-chambered and held-back flags and its finger flag.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool OnceReloaded = false;
    bool reloaded = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<reload_script>& t) {
    t.shared("OnceReloaded", &Shared::OnceReloaded)
        .shared("reloaded", &Shared::reloaded)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
