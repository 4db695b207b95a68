// The flintlock-style hammer on "Oroz": a tap or the toolbar's "LockState" takes it to half cock, a second to full
// cock; at full cock a tap only clicks. The trigger lets a full-cocked hammer fall ("HammerFall"), shot or not.
#pragma once

#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class orozFlint : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool halfCocked = false;  ///< at half cock; kept from one opening of the gun to the next
    bool cocked = false;      ///< at full cock: the trigger fires
  };

  eng::SoundRef cock, cockOFF;  ///< the hammer moving back; the click of a tap at full cock

  static void describe(eng::ClassTable<orozFlint>& t);

  void LockState();
  /// The trigger released a full-cocked hammer: it falls, and the cycle starts again from down.
  void HammerFall();

  void on_first_frame() override;
  void on_pointer_down() override { LockState(); }

 private:
  void play(const eng::SoundRef& clip);
  eng::Ref<eng::Animator> orozA;
  eng::Ref<eng::SoundSource> orozSnd;
};

}  // namespace game
