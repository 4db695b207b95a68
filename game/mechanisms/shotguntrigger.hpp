// The trigger of the pump, lever and other hand-cycled markers on "trigger": a pull fires the chambered round and
// leaves the chamber empty until the action is worked again; optional one round a press, an external hammer that
// must be cocked first, and a see-through tube of four rounds.
#pragma once

#include <array>

#include "engine/class_table.hpp"
#include "engine/ref.hpp"
#include "game/core/trigger_common.hpp"

namespace game {

class shotguntrigger : public trigger_common {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int P = 0;             ///< rounds since the last advert request; the action compares and clears it
    bool Shooted = false;  ///< a round was fired and its shell waits for the action to eject it
    bool pressed = false;  ///< the trigger is held
  };

  float fireRate = 0.12f;  ///< seconds between two firing steps; above 0
  bool lockFree = false;   ///< the gun starts with the safety off
  eng::SoundRef GunShot, Locked, LockedReleased;
  bool c6_12 = false, Chainsaw = false;  ///< model flags choosing the recoil
  bool Transp = false;                   ///< see-through tube: rounds "MetakT1".."MetakT4"
  bool SemiAuto = false;                 ///< one round a press
  bool Oroz = false;                     ///< an external hammer ("oroz") must be cocked
  float RanRange = 1;                    ///< the pitch of the last shot

  static void describe(eng::ClassTable<shotguntrigger>& t);
  void check(const eng::LoadContext& ctx) const;

  void Pucaj();
  /// The shot's sound at a pitch drawn from [0.95, 1.04].
  void ZvukPucnja();
  void trigger_back();
  void trigger_fwd();
  void ShellsAnim();
  void BulletsAnim();
  void SmokeAnim();
  void BulletsOn();
  void BulletsOff();

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_over() override;
  void on_pointer_up() override;

 private:
  void find_parts();
  void place_rain();
  void show_tube(bool shown);

  ShotEffects effects;
  eng::Ref<> RainGO;
  std::array<eng::Ref<>, 4> MetakIn;
  int bulFired = 0;
  bool opalio_cekaj = false;
  bool opalio_single_ne_pucaj_vise = false;
};

}  // namespace game
