// A per-model magazine: whether the magazine is in and whether a finger is on it.
// The magazine comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class ak_clip_button : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool ak_clip = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<ak_clip_button>& t) {
    t.shared("ak_clip", &Shared::ak_clip)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
