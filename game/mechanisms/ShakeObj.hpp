// Tilting the phone flat moves the magazine "clip" out or in: each flat frame starts a short routine that plays
// the magazine's state and asks it for a haptic tick. Reads the accelerometer every frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class ShakeObj : public eng::Component {
 public:
  float tempX = 0, tempY = 0, tempZ = 0;  ///< the last accelerometer reading, in g
  bool moved = false;                     ///< the magazine is out, as far as these routines know

  static void describe(eng::ClassTable<ShakeObj>& t) { t.routine("PokreniAnim", &ShakeObj::PokreniAnim); }

  void on_first_frame() override;
  void on_frame() override;

 private:
  eng::Routine PokreniAnim();
  void read_acceleration();
  eng::Ref<> Sarzer;
};

}  // namespace game
