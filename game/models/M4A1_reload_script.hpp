// A per-model reload handle: round-chambered and held-back flags.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class M4A1_reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool M4A1_OnceReloaded = false;
    bool M4A1_reloaded = false;
  };

  static void describe(eng::ClassTable<M4A1_reload_script>& t) {
    t.shared("M4A1_OnceReloaded", &Shared::M4A1_OnceReloaded)
        .shared("M4A1_reloaded", &Shared::M4A1_reloaded);
  }
};

}  // namespace game
