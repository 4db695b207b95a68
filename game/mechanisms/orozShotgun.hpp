// The external hammer of the lever and pump markers on "oroz": taps (or the toolbar's "LockState") go down, half
// cock, full cock and let it down gently; the pump trigger fires a cocked hammer and drops it. Taps are ignored
// while the lever is open.
#pragma once

#include <string_view>

#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class orozShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool cocked = false;  ///< fully cocked; the pump trigger fires and clears it
  };

  eng::SoundRef cock;
  bool halfCocked = false;

  static void describe(eng::ClassTable<orozShotgun>& t);

  void LockState();
  void OrozHalfBack();
  void orozBack();
  void orozFwdSlow();

  void on_first_frame() override;
  void on_pointer_down() override { LockState(); }

 private:
  void show(std::string_view hammer_state, float volume);
  eng::Ref<eng::Animator> orozA;
  eng::Ref<eng::SoundSource> orozSnd;
};

}  // namespace game
