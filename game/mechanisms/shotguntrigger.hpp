// The pump shotgun trigger: rounds since the last advert request and the shell waiting to eject.
// The trigger comes with the mechanisms; the pump action reads these fields.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class shotguntrigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int P = 0;
    bool Shooted = false;
  };

  bool Transp = false;

  static void describe(eng::ClassTable<shotguntrigger>& t) {
    t.shared("P", &Shared::P)
        .shared("Shooted", &Shared::Shooted)
        .field("Transp", &shotguntrigger::Transp);
  }
};

}  // namespace game
