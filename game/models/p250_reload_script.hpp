// A per-model reload handle: round-chambered and held-back flags and its finger flag.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class p250_reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool p250_OnceReloaded = false;
    bool p250_reloaded = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<p250_reload_script>& t) {
    t.shared("p250_OnceReloaded", &Shared::p250_OnceReloaded)
        .shared("p250_reloaded", &Shared::p250_reloaded)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
