// The hand-worked action on "rel_button" of the pump, lever and cord-started markers: the pump or handle dragged
// back to its rear stop and forward again along its axis, a lever swiped open and shut, or the phone shaken (back,
// then forward). A full stroke ejects the fired shell (a live round on `gatling` guns) and chambers the next.
// The pump trigger fires only while `OnceReloaded` is set and the action is closed; the external hammer refuses
// while the lever is open.
#pragma once

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/particle_system.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "game/core/trigger_common.hpp"

namespace game {

class gizmoShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int brojac = 2;           ///< shake hints still to show
    bool isOn = false;        ///< with L1 to L3, the volume of the stroke sounds
    bool reloaded = false;    ///< the action is open with rounds there; the trigger refuses meanwhile
    bool OnceReloaded = false;  ///< a round is chambered
    bool leverOpen = false;   ///< the lever is open
    bool prstDole = false;    ///< a finger is on the part
    bool MaxLeftPos = false;  ///< the part has reached the rear of its travel in this stroke
  };

  float XlockMin = 0;  ///< local x at rest (front)
  float XlockMax = 0;  ///< local x at the rear stop; below XlockMin
  bool gatling = false;      ///< a stroke with a round chambered ejects that live round and counts it off
  bool sacmara = false;      ///< pump: its key frames alternate back and forward, a release does not spring it
  bool leverAction = false;  ///< a lever worked by swipes
  bool Transp = false;       ///< see-through tube: rounds "MetakT1".."MetakT4" hidden as they are used
  bool vertical = false, invert = false;  ///< lever swipe options
  eng::Ref<> metakCev;                    ///< the round drawn in the chamber
  eng::SoundRef Gun_Reload_Back, Gun_Reload_Fwd, Bull_Fall, Shell_Fall;

  static void describe(eng::ClassTable<gizmoShotgun>& t);
  void check(const eng::LoadContext& ctx) const;

  void ReloadBack();
  void ReloadFwd();
  /// The work of a back half-stroke: by a shake, a lever swipe or a key frame.
  void ReloadBackReflect();
  /// The work of a forward half-stroke.
  void ReloadFwdReflect();
  void LeverActioReload();
  /// The advert after enough shots (bound to the forward stroke's key frame).
  void SarzerReklama();
  void BulletsAnim();
  void ShellsAnim();
  void SmokeCAnim();
  void cockHammer() {}

  void on_activate() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;
  void on_deactivate() override;

 private:
  eng::Routine DestroyShake();
  eng::Routine ShakeOk();
  eng::Routine InstShakeAnim();
  eng::Routine MeciAnim();
  eng::Routine CaureAnim();
  eng::Routine Bullets_Fall();
  eng::Routine WaitReload();
  eng::Routine MetakCevRot();
  eng::Routine DoneTrue();
  eng::Routine DoneFalse();

  void find_emitters();
  [[nodiscard]] int count() const;
  /// A live round thrown out counts off the counter on "gui_bullets".
  void count_off();
  [[nodiscard]] float x() const;
  void set_x(float x);
  void apply_volume();
  void select_volume(bool l1, bool l2, bool l3);
  void play(const eng::SoundRef& clip, float volume_scale = 1);
  void play_clip(const char* clip, float normalized_time = 0, float speed = 1, bool fade = false);
  void show_chamber(bool shown);
  void hide_tube_rounds();
  void rear_stop();
  void front();
  void tilt(float rotate, float rotate_float);
  void restart_hint();

  ShotEffects effects;
  eng::Ref<eng::ParticleSystem> SmokeC;
  eng::Ref<eng::Animator> repetA;
  eng::Ref<eng::Animation> relAnim;
  eng::Ref<eng::SoundSource> aud;
  eng::Vec3 lowPassValue, acceleration, deltaAcceleration;
  float lowPassFilterFactor = 1.f / 60.f;
  bool moved = false, shakeMoze = true, trzajOn = false, done = false;
  bool L1 = true, L2 = false, L3 = false;
  bool metakOut = true, animRun = false, NaKlik = false, zvukLevo = false;
  eng::Vec2 firstPressPos, currentSwipe;
  eng::Vec3 grab_world_, grab_part_;  // where the finger and the part were at the press
  float last_x_ = 0;                  // the part's x at the last drag frame
};

}  // namespace game
