// The slide-stop lever: whether a finger is on it.
// The lever comes with the controls; the per-model triggers read the flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class SlideRelease : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<SlideRelease>& t) {
    t.shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
