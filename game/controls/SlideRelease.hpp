// The slide-stop lever: touching it sounds and moves the lever and tells the triggers a finger is on the gun.
// Sits on a gun's slide-stop object; the per-model triggers read its finger flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class SlideRelease : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;  ///< a finger is on the slide stop
    bool lockUp = false;    ///< the slide stop is armed (nothing arms it yet)
  };

  bool M1Pro = false;  ///< the P250 family's lever, whose sound player is on "Kocnica2"

  static void describe(eng::ClassTable<SlideRelease>& t) {
    t.shared("prstDole", &Shared::prstDole).shared("lockUp", &Shared::lockUp).field("M1Pro", &SlideRelease::M1Pro);
  }

  void on_first_frame() override;
  void on_deactivate() override;
  void on_pointer_down() override;
  void on_pointer_up() override;
};

}  // namespace game
