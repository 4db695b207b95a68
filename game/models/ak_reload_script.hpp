// A per-model reload handle: round-chambered and held-back flags and its finger flag.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class ak_reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool ak_OnceReloaded = false;
    bool ak_reloaded = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<ak_reload_script>& t) {
    t.shared("ak_OnceReloaded", &Shared::ak_OnceReloaded)
        .shared("ak_reloaded", &Shared::ak_reloaded)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
