// A per-model reload handle: round-chambered and held-back flags.
// The handle comes with the per-model guns; the model's trigger, counter and selector read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class de_reload_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool de_OnceReloaded = false;
    bool de_reloaded = false;
  };

  static void describe(eng::ClassTable<de_reload_script>& t) {
    t.shared("de_OnceReloaded", &Shared::de_OnceReloaded)
        .shared("de_reloaded", &Shared::de_reloaded);
  }
};

}  // namespace game
