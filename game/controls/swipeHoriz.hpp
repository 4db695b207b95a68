// The safety and fire-mode lever of the generic gun family: its position and finger flags.
// The lever comes with the controls; the triggers read these flags and the per-gun lever settings.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class swipeHoriz : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;
    bool auto_ = false;
    bool fAutob = false;
    bool prstDole = false;
  };

  bool lockFree = false;
  bool openPanel = false;
  bool zoomLock = false;

  static void describe(eng::ClassTable<swipeHoriz>& t) {
    t.shared("locked", &Shared::locked)
        .shared("auto", &Shared::auto_)
        .shared("fAutob", &Shared::fAutob)
        .shared("prstDole", &Shared::prstDole)
        .field("lockFree", &swipeHoriz::lockFree)
        .field("openPanel", &swipeHoriz::openPanel)
        .field("zoomLock", &swipeHoriz::zoomLock);
  }
};

}  // namespace game
