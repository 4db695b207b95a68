// A per-model exposed hammer: whether it is cocked.
// The hammer comes with the per-model guns; the model's reload script reads the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class p250_back_trigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool p250_trigger = false;
  };

  static void describe(eng::ClassTable<p250_back_trigger>& t) {
    t.shared("p250_trigger", &Shared::p250_trigger);
  }
};

}  // namespace game
