// The mirrored gun view: flips the picture of the gun camera left to right while the mirror setting is on.
// Sits on "Main Camera"; the gun scene sets the flag, and the handle and selectors turn their swipes by it.
#pragma once

#include "engine/camera.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class mirror : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool mirorBool = false;  ///< the view is mirrored left to right
  };

  eng::Ref<eng::Camera> camera;
  int mir = 1;  ///< the horizontal scale of the projection: 1, or -1 when mirrored

  static void describe(eng::ClassTable<mirror>& t) { t.shared("mirorBool", &Shared::mirorBool); }

  void on_first_frame() override { camera.set(&object()); }
  /// After the frame's work and before drawing, so that the picture, the touches and the conversions of the
  /// next frame all see the same projection.
  void on_late_frame() override;
};

}  // namespace game
