// Turns its object about its own z axis by the sideways tilt of the phone, every frame, so that a tilted phone
// keeps it spinning. Placed on a scene object; the engine calls it every frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class Accelerometer : public eng::Component {
 public:
  static void describe(eng::ClassTable<Accelerometer>&) {}

  void on_frame() override;
};

}  // namespace game
