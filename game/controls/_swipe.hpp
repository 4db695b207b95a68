// The horizontal swipe gesture: the signed length of the first finger's last completed swipe.
// Sits beside the gun menu, which pages by the length; the engine calls it every frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

class _swipe : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    /// Signed length in pixels of the last completed swipe: negative when it ended left of where it began;
    /// 0 from the moment a new touch begins.
    float length = 0;
  };

  bool SW = false;     ///< the current touch moved in its latest frame
  eng::Vec3 final{};   ///< end minus start of the last swipe
  eng::Vec3 startpos{};  ///< touch positions as (x, 0, y)
  eng::Vec3 endpos{};

  static void describe(eng::ClassTable<_swipe>& t) { t.shared("length", &Shared::length); }

  void on_frame() override;
};

}  // namespace game
