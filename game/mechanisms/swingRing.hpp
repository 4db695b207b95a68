// A ring that swings back upright after a knock, easing towards its shared target angle every frame.
// Runs by itself in the gun scene (while "_init" is there); nothing else writes its target.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class swingRing : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    float rotate = 0;          ///< target angle in degrees
    float rotateFloat = 0.5f;  ///< share of the way covered each frame
  };

  static void describe(eng::ClassTable<swingRing>& t) {
    t.shared("rotate", &Shared::rotate).shared("rotateFloat", &Shared::rotateFloat);
  }

  void on_activate() override;
  void on_frame() override;

 private:
  eng::Ref<> initGO;
};

}  // namespace game
