// A per-model round counter: the rounds in the model's magazine and its capacity.
// The counter comes with the per-model guns; the model's trigger and magazine read and write the count.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class M4A1_bullets : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int Bullets_M4A1 = 30;
    int max_bullets = 30;
  };

  static void describe(eng::ClassTable<M4A1_bullets>& t) {
    t.shared("Bullets_M4A1", &Shared::Bullets_M4A1)
        .shared("max_bullets", &Shared::max_bullets);
  }
};

}  // namespace game
