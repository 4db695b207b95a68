// The magazine of the generic gun family on "clip": its three positions (out, half-way, seated), the swipes and
// the shake that move it, the refills, the round count through a drop and a seat, the round colours, the advert.
#pragma once

#include <vector>

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "game/core/part_names.hpp"

namespace game {

class clip_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;  ///< a finger is on the magazine; the triggers hold fire
    bool clipGore = false;  ///< seated
    bool clip = false;
    bool SniperStatic = false;
    bool ImaPoklopacStatic = false;
    bool clipSredina = false;  ///< half-way in
    bool clipDole = false;     ///< out
    int gun_17_bullets_num = 10;
  };

  eng::Vec2 firstPressPos;
  eng::Vec2 secondPressPos;
  eng::Vec2 currentSwipe;
  eng::Ref<> objToMove;  ///< the slide or bolt put back at rest by a drop or a seat (with releaseBolt)
  std::vector<eng::SpritePtr> bulletsSprite;  ///< the round in each paint colour, in colour-index order
  std::vector<eng::Ref<>> bullets;            ///< the rounds seen in the magazine
  std::vector<eng::Ref<>> gun_17;             ///< further rounds, recoloured on gun 17 only
  eng::SoundRef clip_in, clip_out, municija_zakljucana, swipe_effect, clip_in_full;
  eng::Ref<eng::Animation> anim2;  ///< the magazine-release button "clip_button"
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::SoundSource> aud;
  bool clipButton = false;
  bool Transp = false;
  eng::Ref<> metakSarzer;  ///< the round on top of the magazine, shown again by a drop
  bool releaseBolt = false;
  bool shakeMoze = true;
  bool OnClick = false;  ///< the next release is no swipe (a refill started it)
  bool naKlik = false;
  bool ImaShake = false;  ///< a new magazine waits half-way for a shake or a swipe up
  bool ImaPoklopac = false;
  bool Sniper = false;
  bool gun_17_clip_scripts = false;
  float accelerometerUpdateInterval = 1.f / 60.f;
  float lowPassKernelWidthInSeconds = 1;
  float shakeDetectionThreshold = 2.1f;
  float lowPassFilterFactor = 0;
  eng::Vec3 lowPassValue;
  eng::Vec3 acceleration;
  eng::Vec3 deltaAcceleration;
  bool dugmeKlik = false;
  int brojac = 3;  ///< shake hints still to show
  eng::Ref<> player;

  static void describe(eng::ClassTable<clip_script>& t);

  void SarzerGoreDoPola();
  void SarzerDoKraja();
  void SarzerDole();
  void SarzerF();
  void SarzerFunkcijaNova();
  void CallMouseUp();
  void PozReklamu();
  void changeColorMunicija();
  void clip_r();
  void clip_l();
  void HapticsOn(int) {}

  void on_activate() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override { CallMouseUp(); }
  /// A finger lifted while the magazine is hidden never reaches it: the triggers must not wait for that release.
  void on_deactivate() override;

 private:
  eng::Routine ShakeOk();
  eng::Routine SacekajClipUp();
  eng::Routine SacekajMaloZvuk();
  eng::Routine PodigniSarzer();
  eng::Routine InstShakeAnim();
  eng::Routine MagOn();
  eng::Routine Shake();
  eng::Routine DestroyShake();
  eng::Routine clipGoreTrue();
  eng::Routine clipGoreFalse();
  eng::Routine clipDoleTrue();
  eng::Routine clipDoleFalse();
  eng::Routine clipSredinaTrue();
  eng::Routine clipSredinaFalse();

  enum class Position { none, out, half, seated };

  /// The three flag setters of one position, each landing after the latch time.
  void move_to(Position where);
  /// Shown again after being switched off: the position of the last gesture holds at once (its flag setters were
  /// stopped with the object), and the magazine is shown there rather than out.
  void resume_position();
  void play_state(const char* state);
  void play_once(const eng::SoundRef& clip);
  /// The lid this magazine is refilled through.
  [[nodiscard]] const char* lid_name() const { return Sniper ? part::sniper_lid : part::hopper_lid; }
  void recolour(const std::vector<eng::Ref<>>& rounds, int colour);
  void put_bolt_at_rest();

  /// Seats a magazine that a refill finds out or half-way.
  void seat_for_refill();

  Position heading_ = Position::none;  ///< where the last gesture sent the magazine
  bool refillSeats_ = false;           ///< the refill running brought the magazine in from out or half-way
  bool refillOverChamber_ = false;     ///< ... and a round was left in the chamber
};

}  // namespace game
