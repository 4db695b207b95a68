/*
 * Moves the magazine between out, half-way and seated, and sets the round count to match. Taps,
 * swipes, shakes and refills all end in move_to, which records the target in heading_ at once and
 * changes the shared position flags a moment later through latch routines. Gesture code tests
 * those flags, while refills and reactivation use heading_. Seating by hand fills the count
 * immediately; a refill fills it at the end of SacekajMaloZvuk. The flags are class-wide, so an
 * activated magazine writes its own position back into them.
 */
#include "game/controls/clip_script.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/gun_parts.hpp"
#include "game/core/main_init.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"
#include "game/core/settings_keys.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/services/orient.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

namespace {

constexpr float kLatch = 0.201f;  // a new position is seen by the other controls this long after its gesture
constexpr float kSwipeCone = 0.7f;
constexpr std::string_view kHint = "ShakePhone(Clone)";

// Takes the flag as a pointer to member, so one routine body serves all six position latches.
// Until the wait ends, readers still see the old value.
eng::Routine latch(eng::World& world, bool clip_script::Shared::*flag, bool value) {
  co_await eng::seconds(kLatch);
  world.state<clip_script>().*flag = value;
}

// A press without movement gives the zero vector, which CallMouseUp takes as neither up nor down.
eng::Vec2 unit(eng::Vec2 v) {
  float length = v.length();
  return length > 0 ? v * (1 / length) : eng::Vec2{};
}

}  // namespace

void clip_script::describe(eng::ClassTable<clip_script>& t) {
  t.shared("prstDole", &Shared::prstDole)
      .shared("clipGore", &Shared::clipGore)
      .shared("clip", &Shared::clip)
      .shared("SniperStatic", &Shared::SniperStatic)
      .shared("ImaPoklopacStatic", &Shared::ImaPoklopacStatic)
      .shared("clipSredina", &Shared::clipSredina)
      .shared("clipDole", &Shared::clipDole)
      .shared("gun_17_bullets_num", &Shared::gun_17_bullets_num)
      .field("objToMove", &clip_script::objToMove)
      .field("bulletsSprite", &clip_script::bulletsSprite)
      .field("bullets", &clip_script::bullets)
      .field("gun_17", &clip_script::gun_17)
      .field("clip_in", &clip_script::clip_in)
      .field("clip_out", &clip_script::clip_out)
      .field("municija_zakljucana", &clip_script::municija_zakljucana)
      .field("swipe_effect", &clip_script::swipe_effect)
      .field("clip_in_full", &clip_script::clip_in_full)
      .field("clipButton", &clip_script::clipButton)
      .field("Transp", &clip_script::Transp)
      .field("metakSarzer", &clip_script::metakSarzer)
      .field("releaseBolt", &clip_script::releaseBolt)
      .field("naKlik", &clip_script::naKlik)
      .field("ImaShake", &clip_script::ImaShake)
      .field("ImaPoklopac", &clip_script::ImaPoklopac)
      .field("Sniper", &clip_script::Sniper)
      .field("gun_17_clip_scripts", &clip_script::gun_17_clip_scripts)
      .message("SarzerGoreDoPola", &clip_script::SarzerGoreDoPola)
      .message("SarzerDoKraja", &clip_script::SarzerDoKraja)
      .message("SarzerDole", &clip_script::SarzerDole)
      .message("SarzerF", &clip_script::SarzerF)
      .message("SarzerFunkcijaNova", &clip_script::SarzerFunkcijaNova)
      .message("CallMouseUp", &clip_script::CallMouseUp)
      .message("PozReklamu", &clip_script::PozReklamu)
      .message("changeColorMunicija", &clip_script::changeColorMunicija)
      .message("clip_r", &clip_script::clip_r)
      .message("clip_l", &clip_script::clip_l)
      .message("HapticsOn", &clip_script::HapticsOn)
      .routine("ShakeOk", &clip_script::ShakeOk)
      .routine("SacekajClipUp", &clip_script::SacekajClipUp)
      .routine("SacekajMaloZvuk", &clip_script::SacekajMaloZvuk)
      .routine("PodigniSarzer", &clip_script::PodigniSarzer)
      .routine("InstShakeAnim", &clip_script::InstShakeAnim)
      .routine("MagOn", &clip_script::MagOn)
      .routine("Shake", &clip_script::Shake)
      .routine("DestroyShake", &clip_script::DestroyShake)
      .routine("clipGoreTrue", &clip_script::clipGoreTrue)
      .routine("clipGoreFalse", &clip_script::clipGoreFalse)
      .routine("clipDoleTrue", &clip_script::clipDoleTrue)
      .routine("clipDoleFalse", &clip_script::clipDoleFalse)
      .routine("clipSredinaTrue", &clip_script::clipSredinaTrue)
      .routine("clipSredinaFalse", &clip_script::clipSredinaFalse);
}

// [SECTION] activation and the first frame

void clip_script::on_activate() {
  start_routine("DestroyShake");
  auto& rounds = state<bulletsNo>();
  // Under unlimited ammunition an empty gun gets one round.
  if (state<main_init>()._unlimitAmmo && rounds.Bullets == 0) parts::set_count(world(), 1);
  changeColorMunicija();
  if (gun_17_clip_scripts) {
    rounds.max_bullets = state<clip_script>().gun_17_bullets_num;
    // A hopper that is already full has its loose rounds shown again, since PrekinutoPunjenje
    // turns them on after a short wait.
    if (rounds.Bullets == rounds.max_bullets) world().send_message(find(part::hopper_lid), "PrekinutoPunjenje");
  }
  animator = find(part::magazine);
  resume_position();
}

// Restores position from heading_, because the flags may belong to another gun or to a latch that
// had not finished. With no move recorded yet the flags stay untouched and the idle pose is
// played, the same pose as for a magazine that is out.
void clip_script::resume_position() {
  auto& shared = state<clip_script>();
  if (heading_ != Position::none) {
    shared.clipDole = heading_ == Position::out;
    shared.clipSredina = heading_ == Position::half;
    shared.clipGore = heading_ == Position::seated;
  }
  if (heading_ == Position::half) {
    play_state("clip_up");
    // Without a shake to wait for, half-way is a passing position, so the lift to seated is
    // started again.
    if (!ImaShake) start_routine("PodigniSarzer");
  } else if (heading_ == Position::seated) {
    play_state(ImaShake ? "clip_up_full" : "clip_up");
  } else {
    play_state("clip_idle");
  }
}

void clip_script::on_first_frame() {
  auto& shared = state<clip_script>();
  shared.ImaPoklopacStatic = ImaPoklopac;
  shared.SniperStatic = Sniper;
  // The threshold is compared with a squared length: 2.1 asks for a jerk of about 1.45, and 1.1
  // for about 1.05.
  shakeDetectionThreshold = state<orient>().mobilePhone ? 2.1f : 1.1f;
  if (state<main_init>()._unlimitAmmo && state<bulletsNo>().Bullets == 0) parts::set_count(world(), 1);
  lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
  // Starting the filter from the current reading keeps the first frame's difference from looking
  // like a shake.
  lowPassValue = world().input().acceleration();
  shared.clipSredina = false;
  shared.prstDole = false;
  shared.clip = false;
  shared.clipGore = false;
  shared.clipDole = true;
  animator = find(part::magazine);
  aud = find(part::magazine);
  if (clipButton) anim2 = find("clip_button");
}

// The finger flag is class-wide, so leaving it set would carry a press over to the next gun.
void clip_script::on_deactivate() { state<clip_script>().prstDole = false; }

// [SECTION] shake: a high-pass filter on the accelerometer

void clip_script::on_frame() {
  // The low-pass value trails the reading and holds its steady part, such as gravity; subtracting
  // it leaves the sudden part. With a factor of 0.1, a jump on one axis from 0 to 2 moves the
  // low-pass value to 0.2 and leaves 1.8, whose square 3.24 passes either threshold.
  acceleration = world().input().acceleration();
  lowPassValue = eng::Vec3::lerp(lowPassValue, acceleration, std::clamp(lowPassFilterFactor, 0.f, 1.f));
  deltaAcceleration = acceleration - lowPassValue;
  float squared = deltaAcceleration.x * deltaAcceleration.x + deltaAcceleration.y * deltaAcceleration.y +
                  deltaAcceleration.z * deltaAcceleration.z;
  if (squared < shakeDetectionThreshold || !shakeMoze) return;
  // One shake gives many readings above the threshold, so detection stays off until ShakeOk allows
  // it again half a second later. This happens even when the magazine is not half-way and the
  // shake moves nothing.
  shakeMoze = false;
  start_routine("ShakeOk");
  if (state<clip_script>().clipSredina) SarzerDoKraja();
}

eng::Routine clip_script::ShakeOk() {
  co_await eng::seconds(0.5f);
  shakeMoze = true;
}

// [SECTION] the finger on the magazine

void clip_script::on_pointer_down() {
  if (naKlik) {
    world().log().normal("             POZVAN NA DUGME SARZERA     ");
  } else {
    // Pressing a seated magazine that has a clip button plays the button's animation, and
    // dugmeKlik makes the release play clip_l in return.
    if (find("clip_button") && clipButton && state<clip_script>().clipGore) {
      clip_r();
      dugmeKlik = true;
      world().log().normal("clip_r");
    }
    firstPressPos = world().input().pointer_position();
  }
  state<clip_script>().prstDole = true;
}

// Handles the finger's release. A refill sets OnClick, and the next release uses it up instead of
// being measured as a swipe, so pressing a refill button does not also move the magazine.
void clip_script::CallMouseUp() {
  auto& shared = state<clip_script>();
  shared.prstDole = false;
  if (OnClick) {
    OnClick = false;
  } else {
    secondPressPos = world().input().pointer_position();
    currentSwipe = unit(secondPressPos - firstPressPos);
    // The direction has length 1, so 0.7 admits swipes within about 44 degrees of vertical. A move
    // of (30, 40) becomes (0.6, 0.8) and counts; (40, 30) becomes (0.8, 0.6) and does not.
    bool vertical = -kSwipeCone < currentSwipe.x && currentSwipe.x < kSwipeCone;
    if (currentSwipe.y > 0 && vertical && shared.clipSredina) SarzerDoKraja();
    if (currentSwipe.y < 0 && vertical && (shared.clipGore || shared.clipSredina)) SarzerDole();
  }
  if (!dugmeKlik) return;
  dugmeKlik = false;
  if (find("clip_button") && clipButton) clip_l();
}

void clip_script::clip_r() {
  if (eng::Animation* button = anim2.get()) button->play_from("clipButAn", 0, 1, true);
}

void clip_script::clip_l() {
  if (eng::Animation* button = anim2.get()) button->play_from("clipButAn", 1, -1, true);
}

// [SECTION] the three positions

void clip_script::SarzerGoreDoPola() {
  if (!state<clip_script>().clipDole) return;
  play_state("clip_up");
  play_once(clip_in);
  // brojac is the number of shake hints still to be given, and is used up by magazines that need a
  // shake.
  if (brojac > 0 && ImaShake) {
    --brojac;
    start_routine("InstShakeAnim");
  }
  move_to(Position::half);
  if (!ImaShake) start_routine("PodigniSarzer");
}

// The 0.35 s wait must stay longer than kLatch: SarzerDoKraja returns early unless clipSredina is
// already true, and that takes 0.201 s after the half-way move.
eng::Routine clip_script::PodigniSarzer() {
  co_await eng::seconds(0.35f);
  SarzerDoKraja();
  world().log().normal("\t\tPodigniSarzer je  prosao");
}

// The hint waits a second so that a quick player does not see it; seating or dropping the magazine
// stops this routine first. Without the holder or the template no hint appears.
eng::Routine clip_script::InstShakeAnim() {
  co_await eng::seconds(1);
  eng::Object* holder = find("MasterParent");
  player = holder;
  if (!holder || !world().resources().has_template("Prefab/ShakePhone")) co_return;
  world().instantiate(eng::TemplateRef{"Prefab/ShakePhone"}, holder->position(), eng::Quat{}, holder);
}

eng::Routine clip_script::DestroyShake() {
  co_await eng::seconds(0.5f);
  if (eng::Object* hint = find(kHint)) world().destroy(hint);
}

// Seats a half-way magazine. The hint is cleared before the position test, so it goes away even
// when the call does nothing else.
void clip_script::SarzerDoKraja() {
  stop_routine("InstShakeAnim");
  start_routine("DestroyShake");
  if (!state<clip_script>().clipSredina) return;
  move_to(Position::seated);
  if (ImaShake) play_state("clip_up_full");
  play_once(clip_in_full);
  start_routine("Shake");

  // With a capacity of 30, a count of 0 becomes 30 and a count of 1 becomes 31; other counts stay
  // as they are.
  const int capacity = state<bulletsNo>().max_bullets;
  if (state<bulletsNo>().Bullets == 0) parts::set_count(world(), capacity);
  // A round left in the chamber rides on top of the fresh magazine.
  if (state<bulletsNo>().Bullets == 1) parts::set_count(world(), capacity + 1);
}

// Gives the gun a short kick: the tilt starts 0.115 s after the magazine is seated and is set back
// to 0 after another 0.08 s.
eng::Routine clip_script::Shake() {
  co_await eng::seconds(0.015f);
  if (releaseBolt) put_bolt_at_rest();
  co_await eng::seconds(0.1f);
  auto& tilt = state<shakeRotate>();
  tilt.rotate = -1;
  tilt.rotateFloat = 0.05f;
  co_await eng::seconds(0.08f);
  auto& after = state<shakeRotate>();
  after.rotateFloat = 0.04f;
  after.rotate = 0;
}

void clip_script::SarzerDole() {
  stop_routine("InstShakeAnim");
  start_routine("DestroyShake");
  auto& shared = state<clip_script>();
  // The position before the move picks the animation below; a magazine that was neither seated nor
  // half-way gets a log line instead.
  const bool was_seated = shared.clipGore, was_half = shared.clipSredina;
  move_to(Position::out);

  if (Transp) {
    world().send_message(find(part::trigger), "BulletsOff");
    // The trigger is told BulletsOff now and BulletsOn 0.6 s later, when MagOn ends.
    start_routine("MagOn");
  }
  if (was_seated)
    play_state("clip_down");
  else if (was_half)
    play_state(ImaShake ? "clip_down_half" : "clip_down");
  else
    world().log().normal("             else   clip_down");
  if (releaseBolt) put_bolt_at_rest();
  if (eng::Object* top = metakSarzer.object(); top && !top->active_in_hierarchy()) {
    top->set_active(true);
    world().log().normal("ACTIVATED          !!!");
  }
  play_once(clip_out);

  const auto& rounds = state<bulletsNo>();
  const bool unlimited = state<main_init>()._unlimitAmmo;
  // Dropping the magazine takes its rounds along, and OnceReloaded tells whether one stays in the
  // chamber. If it is false the count becomes 0, or 1 under unlimited ammunition.
  if (!state<gizmo>().OnceReloaded) {
    parts::set_count(world(), unlimited ? 1 : 0);
  } else {
    auto* trigger = world().find_component<mguntrigger>(part::trigger);
    const bool thommy = trigger && trigger->Thommy;
    // Guns without Thommy keep one round. With Thommy and a capacity of 30, counts of 12 and 31
    // leave 1, while 30 and 0 leave 0 unless ammunition is unlimited.
    const bool stays = !thommy || (rounds.Bullets > 0 && rounds.Bullets < rounds.max_bullets) ||
                       rounds.Bullets == rounds.max_bullets + 1 || unlimited;
    parts::set_count(world(), stays ? 1 : 0);
    if (auto* sprite = world().find_component<eng::SpriteRenderer>("MetakR2")) sprite->set_visible(true);
  }
  if (eng::Object* hint = find(kHint)) world().destroy(hint);
}

eng::Routine clip_script::MagOn() {
  co_await eng::seconds(0.6f);
  if (Transp) world().send_message(find(part::trigger), "BulletsOn");
}

// [SECTION] refills

void clip_script::SarzerF() {
  // Set before the refusals below, so the release that follows a refused refill is not read as a
  // swipe either.
  OnClick = true;
  PozReklamu();
  const auto& rounds = state<bulletsNo>();
  if (ImaPoklopac) {
    // A gun with a lid takes rounds through it, so a shut lid refuses the refill with the same
    // sound as a full magazine.
    if (rounds.Bullets == rounds.max_bullets || !state<PanelUp>().panelOpen) {
      play_once(municija_zakljucana);
      return;
    }
    play_once(swipe_effect);
    parts::set_collider(world(), lid_name(), false);
    seat_for_refill();
    play_state("clip_up");
    start_routine("SacekajMaloZvuk");
    if (gun_17_clip_scripts) world().send_message(find(part::hopper_lid), "NastaviDalje");
    // Turns the lid's collider back on after 1.5 s, the moment SacekajMaloZvuk sets the new count.
    start_routine("SacekajClipUp");
    return;
  }
  if (rounds.Bullets == rounds.max_bullets) {
    play_once(municija_zakljucana);
    return;
  }
  play_once(swipe_effect);
  seat_for_refill();
  play_state("clip_up");
  start_routine("SacekajMaloZvuk");
}

// Calls SarzerReklama once the counter reaches three magazines' worth, 90 for a capacity of 30,
// then starts counting from 0 again.
void clip_script::PozReklamu() {
  int& shots = state<mguntrigger>().P;
  if (shots < 3 * state<bulletsNo>().max_bullets) return;
  main_init::SarzerReklama(world());
  shots = 0;
}

eng::Routine clip_script::SacekajClipUp() {
  co_await eng::seconds(1.5f);
  parts::set_collider(world(), lid_name(), true);
}

// The timed half of a refill: the insert sound comes at 0.7 s and the rounds at 1.5 s. The two
// refill flags carry what seat_for_refill found at the start, since the count and position may
// have changed by now.
eng::Routine clip_script::SacekajMaloZvuk() {
  world().log().normal("SacekajMaloZvuk");
  co_await eng::seconds(0.7f);
  play_once(clip_in);
  // A magazine that waits half-way for a shake is pushed home as the rounds go in.
  if (refillSeats_ && ImaShake) play_state("clip_up_full");
  refillSeats_ = false;
  co_await eng::seconds(0.8f);
  play_once(swipe_effect);
  // With a capacity of 30, a refill that began with one round and an unseated magazine ends at 31;
  // others end at 30.
  parts::set_count(world(), state<bulletsNo>().max_bullets + (refillOverChamber_ ? 1 : 0));
  refillOverChamber_ = false;
}

// Unlike SarzerF, this refill opens the lid itself instead of refusing when it is shut. The lid
// closes on its own and turns its collider back on after 1.45 s.
void clip_script::SarzerFunkcijaNova() {
  OnClick = true;
  const auto& rounds = state<bulletsNo>();
  if (rounds.Bullets == rounds.max_bullets) {
    play_once(municija_zakljucana);
    return;
  }
  if (ImaPoklopac) {
    world().send_message(find(lid_name()), "ReloadOnButtonOpen");
    parts::set_collider(world(), lid_name(), false);
  }
  play_once(swipe_effect);
  seat_for_refill();
  play_state("clip_up");
  start_routine("SacekajMaloZvuk");
}

// A refill shows the magazine going all the way in, so a magazine that was out or half-way is seated by it: the
// other controls then see it seated, a swipe down drops it again, and a round left in the chamber (a count of 1
// while the magazine is out) rides on top of the fresh rounds, as it does when a magazine is seated by hand.
void clip_script::seat_for_refill() {
  // A seated magazine keeps its position and both refill flags, so its refill ends at plain
  // capacity.
  if (heading_ == Position::seated) return;
  stop_routine("InstShakeAnim");
  start_routine("DestroyShake");
  // A lift still waiting would call SarzerDoKraja and could fill the count before the refill's
  // sounds have played.
  stop_routine("PodigniSarzer");
  move_to(Position::seated);
  refillSeats_ = true;
  refillOverChamber_ = state<bulletsNo>().Bullets == 1;
}

// [SECTION] round colours

void clip_script::changeColorMunicija() {
  const int colour = read(world(), keys::IndexColor_, state<Panel_Main_Menu2>().pozicija);
  recolour(bullets, colour);
  if (state<PanelUp>().gun_17_static) recolour(gun_17, colour);
}

void clip_script::recolour(const std::vector<eng::Ref<>>& rounds, int colour) {
  // Colours 0 and 1 both use the first sprite, and colour 3 uses index 2. An index outside the
  // list leaves the rounds as they are.
  const int index = colour == 0 ? 0 : colour - 1;
  if (index < 0 || index >= static_cast<int>(bulletsSprite.size())) return;
  for (const eng::Ref<>& round : rounds)
    if (auto* sprite = round.object() ? round.object()->get<eng::SpriteRenderer>() : nullptr)
      sprite->set_sprite(bulletsSprite[static_cast<std::size_t>(index)]);
}

// [SECTION] small steps

eng::Routine clip_script::clipGoreTrue() { return latch(world(), &Shared::clipGore, true); }
eng::Routine clip_script::clipGoreFalse() { return latch(world(), &Shared::clipGore, false); }
eng::Routine clip_script::clipDoleTrue() { return latch(world(), &Shared::clipDole, true); }
eng::Routine clip_script::clipDoleFalse() { return latch(world(), &Shared::clipDole, false); }
eng::Routine clip_script::clipSredinaTrue() { return latch(world(), &Shared::clipSredina, true); }
eng::Routine clip_script::clipSredinaFalse() { return latch(world(), &Shared::clipSredina, false); }

// Starts one latch for each flag, so that one position ends up true and the other two false. For
// half-way these are clipGoreFalse, clipSredinaTrue and clipDoleFalse.
void clip_script::move_to(Position where) {
  heading_ = where;
  start_routine(where == Position::seated ? "clipGoreTrue" : "clipGoreFalse");
  start_routine(where == Position::half ? "clipSredinaTrue" : "clipSredinaFalse");
  start_routine(where == Position::out ? "clipDoleTrue" : "clipDoleFalse");
}

void clip_script::play_state(const char* name) {
  if (eng::Animator* a = animator.get()) a->play(name);
}

void clip_script::play_once(const eng::SoundRef& clip) { parts::play_once(aud.get(), clip); }

// zadnjiMetak is cleared even when the gun has no bolt object to move.
void clip_script::put_bolt_at_rest() {
  if (eng::Object* bolt = objToMove.object()) bolt->set_local_position({});
  state<mguntrigger>().zadnjiMetak = false;
}

}  // namespace game
