// The slide and bolt reload handle on "rel_button": a tap or the toolbar's RELOAD works it or pulls it back, and
// its animations call back at their key frames to eject the shell, cock the hammer and end the stroke.
#pragma once

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/particle_system.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class gizmo : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool repetiranje = false;  ///< the handle has been worked: the trigger may fire
    bool OnceReloaded = false;  ///< a round is chambered
    bool prstDole = false;
    bool obojenSarzer_prosao = false;  ///< the current tap only took the empty tint off
    bool obojenSarzer_mirror = false;
  };

  bool NoAnimOnMouseUp = false;  ///< the handle does not run forward by itself at its forward key frame
  bool pomeriPanel = false;
  eng::Ref<> objToMove;
  float XlockMin = 0;  ///< local x of the handle at rest
  float XlockMax = 0;  ///< local x of the handle fully back
  eng::Ref<eng::ParticleSystem> SmokeC;
  eng::Ref<eng::Animator> repetA;
  eng::Ref<eng::Animation> relAnim;
  eng::SoundRef Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall, SniperHandle;
  bool Transp = false;
  bool pistol = false;  ///< working the slide cocks the hammer
  eng::Ref<eng::SoundSource> aud;
  bool NaKlik = false;
  bool sniper = false;  ///< a bolt-action rifle whose bolt handle turns down after the stroke
  eng::Ref<> co2plavi;  ///< the sprite the trigger tints when the gun wants its handle worked again

  static void describe(eng::ClassTable<gizmo>& t);

  void RepetiranjeOnButton();
  void ReloadBack();
  void ReloadBackReflect();
  void ReloadFwd();
  void ReloadFwdReflect();
  void cockHammer();
  void SmokeCAnim();
  void ZvukRepetira();
  void BulletsAnim() {}
  void ShellsAnim() {}
  // The animations start these routines by name from their key frames.
  void MetakCevRot() { start_routine("MetakCevRot"); }
  void MeciAnim() { start_routine("MeciAnim"); }
  void CaureAnim() { start_routine("CaureAnim"); }
  void Bullets_Fall() { start_routine("Bullets_Fall"); }
  void SpustiRucku() { start_routine("SpustiRucku"); }
  void VratiMasterParent() { start_routine("VratiMasterParent"); }

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_up() override { toggle(true); }

 private:
  eng::Routine AfterInit();
  eng::Routine SacekajMalo();
  eng::Routine run_MetakCevRot();
  eng::Routine run_MeciAnim();
  eng::Routine run_CaureAnim();
  eng::Routine run_Bullets_Fall();
  eng::Routine run_SpustiRucku();
  eng::Routine run_VratiMasterParent();

  /// One tap: by hand it also sets or clears the chamber; from the toolbar it leaves the chamber as it is.
  void toggle(bool by_hand);
  void show(const char* state);
  /// A key frame's state: one already showing goes on, so that a state calling back into itself does not loop.
  void keep_showing(const char* state);
  void play_once(const eng::SoundRef& clip);
  /// Sets the handle's volume for this and later sounds, then plays the clip once.
  void play_once_at(float volume, const eng::SoundRef& clip);
  void turn_bolt_handle_down();
};

}  // namespace game
