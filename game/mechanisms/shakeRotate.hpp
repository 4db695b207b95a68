// The recoil tilt of the whole gun: its target angle, its easing factor and the slow-motion flag.
// The tilt comes with the effects; any control kicks the gun by writing rotate.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class shakeRotate : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    float rotate = 0;
    float rotateFloat = 0.5f;
    bool slowMotion = false;
  };

  static void describe(eng::ClassTable<shakeRotate>& t) {
    t.shared("rotate", &Shared::rotate)
        .shared("rotateFloat", &Shared::rotateFloat)
        .shared("slowMotion", &Shared::slowMotion);
  }
};

}  // namespace game
