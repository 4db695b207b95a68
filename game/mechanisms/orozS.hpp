// The exposed hammer of the generic gun family, on the object "Oroz": a tap or the toolbar's "LockState" cocks or
// lowers it; the trigger and the handle cock it by message. The triggers, the handle and the selector read `cocked`.
#pragma once

#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class orozS : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool cocked = false;  ///< the hammer is cocked
  };

  eng::SoundRef cock;          ///< the click of the hammer moving back or let down
  bool triger_hammer = false;  ///< the hammer moves the trigger to and from half travel

  static void describe(eng::ClassTable<orozS>& t) {
    t.shared("cocked", &Shared::cocked)
        .field("cock", &orozS::cock)
        .field("triger_hammer", &orozS::triger_hammer)
        .message("LockState", &orozS::LockState)
        .message("orozBack", &orozS::orozBack)
        .message("orozBackSlow", &orozS::orozBackSlow)
        .message("orozFwdSlow", &orozS::orozFwdSlow);
  }

  /// The toolbar's hammer button: the same as a tap.
  void LockState();
  void orozBack();
  void orozBackSlow();
  void orozFwdSlow();

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_down() override;

 private:
  void play_cock();

  eng::Ref<eng::Animator> orozA;
  eng::Ref<eng::SoundSource> orozSnd;
  eng::Ref<> okidacGO, Sarzer;
};

}  // namespace game
