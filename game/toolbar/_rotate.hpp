// A steady spin about an object's own up axis, after all other per-frame work.
// Sits on decorative objects of the scenes.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class _rotate : public eng::Component {
 public:
  float RotationSpeed = 60;  ///< degrees per second
  eng::Ref<> OriginTransform;

  static void describe(eng::ClassTable<_rotate>& t) { t.field("RotationSpeed", &_rotate::RotationSpeed); }

  void on_first_frame() override { OriginTransform.set(&object()); }
  void on_late_frame() override;
};

}  // namespace game
