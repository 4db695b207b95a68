// A per-model magazine: whether the magazine is in and whether a finger is on it.
// The magazine comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class p250_clip_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool p250_click = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<p250_clip_script>& t) {
    t.shared("p250_click", &Shared::p250_click)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
