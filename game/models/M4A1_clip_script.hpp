// A per-model magazine: whether the magazine is in.
// The magazine comes with the per-model guns; the model's trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class M4A1_clip_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool M4A1_clip = false;
  };

  static void describe(eng::ClassTable<M4A1_clip_script>& t) {
    t.shared("M4A1_clip", &Shared::M4A1_clip);
  }
};

}  // namespace game
