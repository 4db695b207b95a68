// The shotgun safety: its position and finger flags and the per-gun zoom setting.
// The safety comes with the controls; the shotgun trigger reads these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class swipeLockShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;
    bool auto_ = false;
    bool prstDole = false;
  };

  bool zoomLock = false;

  static void describe(eng::ClassTable<swipeLockShotgun>& t) {
    t.shared("locked", &Shared::locked)
        .shared("auto", &Shared::auto_)
        .shared("prstDole", &Shared::prstDole)
        .field("zoomLock", &swipeLockShotgun::zoomLock);
  }
};

}  // namespace game
