// The three-position lever: safe, semi-automatic, full automatic, and its finger flag.
// The lever comes with the mechanisms; the gatling gun reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class kalasLock : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;
    bool semi = false;
    bool auto_ = false;
    bool prstDole = false;
  };

  static void describe(eng::ClassTable<kalasLock>& t) {
    t.shared("locked", &Shared::locked)
        .shared("semi", &Shared::semi)
        .shared("auto", &Shared::auto_)
        .shared("prstDole", &Shared::prstDole);
  }
};

}  // namespace game
