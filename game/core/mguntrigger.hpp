// The generic trigger on the gun's object "trigger": a finger held on it fires single shots, full-automatic fire,
// bursts and double action, and each shot shows its rounds leaving, the magazine tint and the last-round hold-open.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "game/core/trigger_common.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class mguntrigger : public trigger_common {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int P = 0;                        ///< shots since the magazine advert was last requested
    bool zadnjiMetak = false;         ///< the last round is fired; the slide or bolt is held back
    bool pucao = false;               ///< a shot is fired and its shell not yet ejected
    bool gasiti = false;              ///< a shot with a transparent magazine: the visible rounds are due
    int BrojacMetkova = 0;            ///< shots since the magazine tint was last cleared
    bool promeniBojuSarzera = false;  ///< the magazine is tinted as empty
    eng::Vec3 BoltPos;                ///< where the bolt is held open at the last round
    bool PaintballGun_17_static = false;
    int pom_gun_17_brojac = 0;  ///< hopper rounds switched off on gun 17's panel
    bool PaintballGun_3_static = false;
    bool PaintballGun_5_static = false;
    bool pressed = false;  ///< the current press has had its first pass
  };

  // [SECTION] per-gun settings (the gun's template)
  float fireRate = 0.12f;  ///< seconds between shots while held
  bool lockFree = false;   ///< the gun starts with the safety off
  bool OrozFree = false;   ///< the hammer stays cocked when the gun fires (guns without a hammer)
  eng::SoundRef GunShot, boltCatch, Locked, LockedReleased;
  // Recoil clip and model quirks, in the order that chooses the recoil clip.
  bool M9_22 = false, M4_22 = false, M93 = false, MPX = false, Webley = false, M1_22 = false, M1_Carbine = false,
       M4_A1 = false, M1911 = false, Pak9 = false, ZfG38 = false, Thommy = false, mp40 = false, Sig556 = false,
       xm8 = false, kriss = false, remington = false, ak47 = false, m60 = false, hk36 = false, springfild = false,
       sig226 = false, sig250 = false, stechkin = false;
  // Mechanism.
  bool Transp = false, Pistol = false, BoltBack = false, Oroz = false, panelAnim = false, doubleAction = false,
       doubleActionOnly = false, slideRelease = false, fullAuto = false, ak47_lock = false, PaintballGun17 = false,
       PaintballGun_3 = false, PaintballGun_5 = false;
  bool Flint = false;  ///< a flintlock-style hammer (orozFlint) must be at full cock; every pull lets it fall
  bool SndEfekti = false;  ///< the shot sound follows the backdrop (Forest group for the outdoor ones)
  bool MuzzleEff = false;  ///< each shot plays the muzzle flash of "MuzzleGO"
  std::string DefaultEff = "DefaultEff", Forest = "Forest";  ///< mixer groups for the shot sound
  eng::Ref<> Metak_anim;                 ///< the flying-round sprite, clip "metak"
  std::vector<eng::SpritePtr> bulletsTexture;  ///< round sprites by paint colour
  eng::Ref<> paint_splat;                      ///< particles where a round bursts on the backdrop
  std::vector<eng::SpritePtr> splat_sprites;   ///< the splat by paint colour
  float round_flight = 0.1f;                   ///< seconds from the muzzle to the backdrop
  eng::Ref<> MetakSarzer;                ///< the magazine sprite, tinted when emptied
  eng::Ref<> objToMove;                  ///< the slide or bolt held back at the last round
  eng::Ref<> Spring;                     ///< the spring of a transparent magazine
  std::vector<eng::Ref<>> MeciOff;       ///< rounds shown while the magazine is in and a round chambered
  std::vector<eng::Ref<>> municijaPanelDown_trigger;  ///< the ten rounds of gun 17's panel

  static void describe(eng::ClassTable<mguntrigger>& t);
  /// A rate of 0 or below would fire without limit: it fails the load.
  void check(const eng::LoadContext& ctx) const;

  // [SECTION] operations
  void triggerDoPola();
  void triggerOdPola();
  void HapticsOn(int strength);
  /// One shot attempt.
  void Pucaj();
  /// Moves the spring and hides the round that has left (called by a clip event of the shot).
  void GasiMetkove();
  void FindBullets();
  void BulletsOn();
  void BulletsOff();
  /// The flying round takes the gun's paint colour.
  void SetujMaterijal();
  void BulletsAnim();

  void on_activate() override;
  void on_first_frame() override;
  void on_deactivate() override;
  void on_pointer_over() override;
  void on_pointer_up() override;

 private:
  eng::Routine PozPucanj();
  eng::Routine rafal2();
  eng::Routine rafal13();
  eng::Routine Shake();
  eng::Routine SndEff();
  eng::Routine PromeniCock();
  eng::Routine WaitShells();
  eng::Routine lastBullet();
  /// The fired round reaches the backdrop and bursts there in its paint colour.
  eng::Routine land_round();
  /// The stored paint colour of this gun from 0, or none when the stored value is damaged.
  [[nodiscard]] std::optional<std::size_t> paint_index() const;
  /// The release of the hammer when the trigger sequence is the paintball-3 one.
  eng::Routine open_panel_sequence();
  eng::Routine standard_sequence();

  void find_gun_parts();
  void clear_press();
  [[nodiscard]] bool ready_to_fire(bool sniper_rules) const;
  void set_single_gate_by_mode();
  void dry_pull();
  void tint_and_panel_rounds(bool standard_test);
  void tint_magazine();
  void play_recoil();
  void cycle_slide();
  void hold_open_last_round();
  void count_round();
  void trigger_clip(std::string_view clip);
  void play_hammer(std::string_view state);
  void send_hammer(std::string_view message);
  void play_slide_panel(float normalized_time, float speed);
  void hide_round(int number);

  eng::Ref<eng::Animation> anim2, relGOAn, animation_metak;
  eng::Ref<> hg_go, m16_go, relGO, Sarzer, Muzzle;
  eng::Ref<eng::Animator> muzAn;
  std::array<eng::Ref<>, 30> MetakIn;  ///< "MetakT1".."MetakT30"; MetakIn[0] leaves last
  float RelPartPos = 0;
  int bulFired = 0;
  bool opalio_cekaj = false;
  bool opalio_single_ne_pucaj_vise = false;
  bool prstDole = false;
  bool rafal3 = false;
};

}  // namespace game
