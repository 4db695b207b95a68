// The recoil tilt of the whole gun, on the object "Rotate": each frame it turns towards the shared target angle.
// Any control kicks the gun by writing rotate and rotateFloat; the bootstrap sets slowMotion from the speed slider.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class shakeRotate : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    float rotate = 0;          ///< target tilt in degrees about the view axis
    float rotateFloat = 0.5f;  ///< share of the way to the target covered each frame
    bool slowMotion = false;   ///< slow motion eases every kick at a fixed slow rate
  };

  bool mirror = false;  ///< the view is mirrored: the tilt turns the other way

  static void describe(eng::ClassTable<shakeRotate>& t) {
    t.shared("rotate", &Shared::rotate)
        .shared("rotateFloat", &Shared::rotateFloat)
        .shared("slowMotion", &Shared::slowMotion)
        .field("mirror", &shakeRotate::mirror);
  }

  void on_first_frame() override;
  void on_frame() override;

  /// One recoil kick, awaited from a control's own routine: tilt towards 0.7 degrees quickly, then after 0.08 s
  /// ease back to rest.
  static eng::Routine kick(eng::World& world);
};

}  // namespace game
