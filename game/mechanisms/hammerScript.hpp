// An exposed hammer on "Hammer" worked by hand: a tap or the toolbar's "LockState" cocks or lowers it.
#pragma once

#include "engine/animation.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class hammerScript : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool cocked = false;  ///< the hammer is cocked
  };

  eng::SoundRef cock;

  static void describe(eng::ClassTable<hammerScript>& t);

  /// Cocks a lowered hammer, lowers a cocked one.
  void LockState();
  /// Lets the hammer fall at once (for the gun's own clips).
  void HammerDown();

  void on_first_frame() override;
  void on_pointer_down() override { LockState(); }

 private:
  eng::Ref<eng::Animation> hammerA;
  eng::Ref<eng::SoundSource> cockS;
};

}  // namespace game
