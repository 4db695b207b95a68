// The pump and lever action of the shotguns: chamber, open, fully-back, finger and lever flags.
// The action comes with the controls; the shotgun trigger and hammer read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class gizmoShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool OnceReloaded = false;
    bool reloaded = false;
    bool MaxLeftPos = false;
    bool prstDole = false;
    bool leverOpen = false;
  };

  static void describe(eng::ClassTable<gizmoShotgun>& t) {
    t.shared("OnceReloaded", &Shared::OnceReloaded)
        .shared("reloaded", &Shared::reloaded)
        .shared("MaxLeftPos", &Shared::MaxLeftPos)
        .shared("prstDole", &Shared::prstDole)
        .shared("leverOpen", &Shared::leverOpen);
  }
};

}  // namespace game
