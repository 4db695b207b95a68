// A per-model reload handle: round-chambered and held-back flags.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class st_reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool st_OnceReloaded = false;
    bool st_reloaded = false;
  };

  static void describe(eng::ClassTable<st_reload_script>& t) {
    t.shared("st_OnceReloaded", &Shared::st_OnceReloaded)
        .shared("st_reloaded", &Shared::st_reloaded);
  }
};

}  // namespace game
