// The burst selector: single, two-round burst, longer burst, and its finger flag.
// The selector comes with the mechanisms; the trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class lock_script_kriss_2 : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool one = true;
    bool two = false;
    bool auto_ = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<lock_script_kriss_2>& t) {
    t.shared("one", &Shared::one)
        .shared("two", &Shared::two)
        .shared("auto", &Shared::auto_)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
