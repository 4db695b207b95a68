// A per-model magazine: whether the magazine is in.
// The magazine comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class st_clip_button : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool st_clip = false;
  };

  static void describe(eng::ClassTable<st_clip_button>& t) {
    t.shared("st_clip", &Shared::st_clip);
  }
};

}  // namespace game
