// The horizontal swipe gesture: the signed length of the last completed swipe.
// The gesture comes with the controls; the gun menu reads the length.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _swipe : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    float length = 0;
  };

  static void describe(eng::ClassTable<_swipe>& t) {
    t.shared("length", &Shared::length);
  }
};

}  // namespace game
