// The natural-orientation probe: whether the device is a portrait phone or a landscape tablet.
// The probe comes with the device services; the magazine reads mobilePhone.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class orient : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool mobilePhone = false;
    bool tablet = false;
  };

  static void describe(eng::ClassTable<orient>& t) {
    t.shared("mobilePhone", &Shared::mobilePhone)
        .shared("tablet", &Shared::tablet);
  }
};

}  // namespace game
