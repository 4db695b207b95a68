// The trigger of the belt-fed markers on "trigger": held, it fires at the gun's rate from a belt of up to 50 rounds
// that shortens as the count falls, kicks the gun with its model's recoil, jolts the box, and at the last round
// drops the box and smokes; the belt of a new box shows again 0.75 s later.
#pragma once

#include <vector>

#include "engine/class_table.hpp"
#include "engine/ref.hpp"
#include "game/core/trigger_common.hpp"

namespace game {

class gatlingtrigger : public trigger_common {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool pressed = false;  ///< the trigger is held; set on the first firing step of a press
  };

  static constexpr int kBelt = 50;

  std::vector<eng::Ref<>> MetakR;  ///< the belt's rounds "MetakR1".."MetakR50", all fifty
  bool shortRed = false;   ///< short belt: rounds 14 to 23 are not shown
  bool noReload = false;   ///< the last round leaves the chamber flags alone
  float fireRate = 0.12f;  ///< seconds between rounds; above 0
  eng::SoundRef GunShot, Shells_falls, Locked, SmokedBarrel;
  bool doubleBarrel = false;  ///< each shot sends "rel_part_fwdS" to "rel_button"
  bool MG1 = false, MG2 = false, MG3 = false, MG4 = false, MG5 = false, MG8 = false, MG9 = false, MG11 = false;

  static void describe(eng::ClassTable<gatlingtrigger>& t);
  /// A belt reference left unset in the template, or a rate that would fire without limit, fails the load.
  void check(const eng::LoadContext& ctx) const;

  /// One round.
  void Pucaj();
  /// Shows rounds 1 to 13 and 24 to 50, and 14 to 23 unless the belt is short.
  void redenikOn();
  void redenikOff();
  void shortRON();
  void shortROFF();
  void trigger_back();
  void trigger_fwd();
  void ShellsAnim();
  void smokeAnim();
  void smokeAnim1();
  void LinksAnim();
  void RedDelay();

  void on_activate() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_pointer_over() override;
  void on_pointer_up() override;

 private:
  eng::Routine Shells();
  eng::Routine ShowRed();
  eng::Routine SmokeSound();
  eng::Routine WaitShells();
  eng::Routine WaitAnim();

  void find_parts();
  void show_rounds(int first, int last, bool shown);
  void play_recoil_of_model();
  [[nodiscard]] bool blocked() const;

  ShotEffects effects;
  eng::Ref<eng::ParticleSystem> smokeEff1, beltLinks;
  eng::Ref<> clipHold, clip;
  bool opalio_cekaj = false;
  bool opalio_single_ne_pucaj_vise = false;
  int P = 0;  ///< rounds since the last advert request
};

}  // namespace game
