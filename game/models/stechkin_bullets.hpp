// A per-model round counter: the rounds in the model's magazine and its capacity.
// The counter comes with the per-model guns; the model's trigger and magazine read and write the count.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class stechkin_bullets : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int Bullets_ST = 20;
    int max_bullets = 20;
  };

  static void describe(eng::ClassTable<stechkin_bullets>& t) {
    t.shared("Bullets_ST", &Shared::Bullets_ST)
        .shared("max_bullets", &Shared::max_bullets);
  }
};

}  // namespace game
