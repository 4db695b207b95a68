/*
 * Turns a drag, a swipe, a shake or a key-frame message into the back and forward half-strokes of
 * a gun part, with their sounds, ejections and firing flags. A drag is followed band by band: the
 * bands arm flags, and rear_stop() and front() do the work at the two ends. Shakes, swipes and
 * messages go through ReloadBackReflect() and ReloadFwdReflect() instead, which play a clip and
 * change the same flags. Ejections run as short timed routines that read those flags after a wait,
 * so the order in which they are set matters. The Shared flags belong to the class, not to one
 * gun.
 */
#include "game/controls/gizmoShotgun.hpp"

// Map of this file:
//   [SECTION] table and lifecycle
//   [SECTION] every frame       shake, volume hysteresis, the part held on its axis
//   [SECTION] the drag stroke   press, drag bands, rear stop, front, release
//   [SECTION] the lever         swipes
//   [SECTION] half-strokes      back and forward, by shake, lever or key frame
//   [SECTION] routines and small steps

#include <algorithm>
#include <string>

#include "engine/camera.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/swipe_direction.hpp"
#include "game/core/main_init.hpp"
#include "game/core/part_names.hpp"
#include "game/core/trigger_common.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/mechanisms/shotguntrigger.hpp"

namespace game {

namespace {

// Compared with a squared length, so the jerk needed is about 1.61 (the square root of 2.6), not
// 2.6.
constexpr float kShakeThreshold = 2.6f;
// The name by which a hint already in the world is found; it is built from the template's name, so
// the two must change together.
constexpr const char* kHint = "ShakeShotgun(Clone)";
constexpr const char* kHintTemplate = "Prefab/ShakeShotgun";

std::string flag_text(bool b) { return b ? "True" : "False"; }

}  // namespace

// [SECTION] table and lifecycle

void gizmoShotgun::describe(eng::ClassTable<gizmoShotgun>& t) {
  // Routines are started and stopped by these strings, so a name changed here must change in the
  // start_routine() and stop_routine() calls as well.
  t.shared("brojac", &Shared::brojac)
      .shared("isOn", &Shared::isOn)
      .shared("reloaded", &Shared::reloaded)
      .shared("OnceReloaded", &Shared::OnceReloaded)
      .shared("leverOpen", &Shared::leverOpen)
      .shared("prstDole", &Shared::prstDole)
      .shared("MaxLeftPos", &Shared::MaxLeftPos)
      .field("XlockMin", &gizmoShotgun::XlockMin)
      .field("XlockMax", &gizmoShotgun::XlockMax)
      .field("gatling", &gizmoShotgun::gatling)
      .field("sacmara", &gizmoShotgun::sacmara)
      .field("leverAction", &gizmoShotgun::leverAction)
      .field("Transp", &gizmoShotgun::Transp)
      .field("vertical", &gizmoShotgun::vertical)
      .field("invert", &gizmoShotgun::invert)
      .field("metakCev", &gizmoShotgun::metakCev)
      .field("Gun_Reload_Back", &gizmoShotgun::Gun_Reload_Back)
      .field("Gun_Reload_Fwd", &gizmoShotgun::Gun_Reload_Fwd)
      .field("Bull_Fall", &gizmoShotgun::Bull_Fall)
      .field("Shell_Fall", &gizmoShotgun::Shell_Fall)
      .check(&gizmoShotgun::check)
      .message("ReloadBack", &gizmoShotgun::ReloadBack)
      .message("ReloadFwd", &gizmoShotgun::ReloadFwd)
      .message("ReloadBackReflect", &gizmoShotgun::ReloadBackReflect)
      .message("ReloadFwdReflect", &gizmoShotgun::ReloadFwdReflect)
      .message("LeverActioReload", &gizmoShotgun::LeverActioReload)
      .message("SarzerReklama", &gizmoShotgun::SarzerReklama)
      .message("BulletsAnim", &gizmoShotgun::BulletsAnim)
      .message("ShellsAnim", &gizmoShotgun::ShellsAnim)
      .message("SmokeCAnim", &gizmoShotgun::SmokeCAnim)
      .message("cockHammer", &gizmoShotgun::cockHammer)
      .routine("DestroyShake", &gizmoShotgun::DestroyShake)
      .routine("ShakeOk", &gizmoShotgun::ShakeOk)
      .routine("InstShakeAnim", &gizmoShotgun::InstShakeAnim)
      .routine("MeciAnim", &gizmoShotgun::MeciAnim)
      .routine("CaureAnim", &gizmoShotgun::CaureAnim)
      .routine("Bullets_Fall", &gizmoShotgun::Bullets_Fall)
      .routine("WaitReload", &gizmoShotgun::WaitReload)
      .routine("MetakCevRot", &gizmoShotgun::MetakCevRot)
      .routine("DoneTrue", &gizmoShotgun::DoneTrue)
      .routine("DoneFalse", &gizmoShotgun::DoneFalse);
}

// The drag bands are fractions of the travel back: a rear stop at or ahead of the rest would make them empty and
// the stroke never end.
void gizmoShotgun::check(const eng::LoadContext& ctx) const {
  if (!(XlockMax < XlockMin)) ctx.at("XlockMax").fail("must be below XlockMin (the rear stop is behind the rest)");
}

void gizmoShotgun::on_activate() {
  find_emitters();
  start_routine("DestroyShake");
}

// While the gun is being copied the emitters after this part are not active yet; the first frame looks again.
void gizmoShotgun::find_emitters() {
  effects.find(*this);
  // Looked for only while missing, so the second call, from on_first_frame(), keeps a reference
  // found at activation.
  if (!SmokeC) SmokeC = find("SmokeC");
}

// Puts the action back to closed and unchambered. Most of these flags are class-wide, so the first
// frame of one instance also resets what the others in the world see.
void gizmoShotgun::on_first_frame() {
  find_emitters();
  auto& s = state<gizmoShotgun>();
  // Seeding the filter with the present reading keeps the first differences near zero; from a zero
  // start, the steady pull of gravity would itself count as movement.
  lowPassValue = world().input().acceleration();
  moved = false;
  s.brojac = 2;
  s.leverOpen = false;
  animRun = NaKlik = false;
  s.MaxLeftPos = s.prstDole = false;
  select_volume(true, false, false);
  // While set, this blocks the ejection of a live round. The front band of a drag, or a forward
  // half-stroke, clears it.
  metakOut = true;
  show_chamber(false);
  eng::Object* part = find("rel_button");
  repetA.set(part);
  relAnim.set(part);
  aud.set(part);
  if (auto* player = aud.get()) player->set_pitch(1.1f);
  s.reloaded = s.OnceReloaded = false;
}

// A part switched off under the finger may get no release, and the class-wide flag would then go
// on reporting a press.
void gizmoShotgun::on_deactivate() { state<gizmoShotgun>().prstDole = false; }

// [SECTION] every frame

void gizmoShotgun::on_frame() {
  acceleration = world().input().acceleration();
  // The filter moves a sixtieth of the way each frame, so it holds the slow part (gravity, the way
  // the phone is held) and a jerk stays in the difference. A jump of 2 on one axis moves it by
  // 0.033 and leaves 1.967, squared 3.87, which is a shake; a jump of 1.6 leaves 1.573, squared
  // 2.48, which is not.
  lowPassValue = eng::Vec3::lerp(lowPassValue, acceleration, lowPassFilterFactor);
  deltaAcceleration = acceleration - lowPassValue;
  const float squared = deltaAcceleration.x * deltaAcceleration.x + deltaAcceleration.y * deltaAcceleration.y +
                        deltaAcceleration.z * deltaAcceleration.z;
  if (squared >= kShakeThreshold) {
    world().log().normal("Shake event detected at time " + std::to_string(world().time().game));
    // One shake stays above the threshold for several frames; the gate closes on the first and
    // ShakeOk() opens it 0.3 s later, so it gives one half-stroke.
    if (shakeMoze) {
      shakeMoze = false;
      // Must be set before the half-stroke runs: ReloadBackReflect() reads it to leave out the
      // hint when the player has just shaken the phone.
      trzajOn = true;
      start_routine("ShakeOk");
      // `moved` is set by the back half-stroke and cleared by the forward one, so successive
      // shakes alternate.
      if (moved)
        ReloadFwdReflect();
      else
        ReloadBackReflect();
    }
  }
  // A lever is not dragged along its axis, so it needs neither the bands nor the clamp.
  if (leverAction) return;
  auto& s = state<gizmoShotgun>();
  const float at = x();
  // The two bands flip isOn in opposite directions, so each picks its volume once on entry and not
  // on every frame. With XlockMax -1 and XlockMin 0, this one lies between -0.383 and -0.05, the
  // next between -1 and -0.78, and the gap between them changes nothing.
  if (at > XlockMax / 2.61f && at < XlockMin - 0.05f && s.isOn) {
    select_volume(false, true, false);
    s.isOn = false;
  }
  if (at > XlockMax && at < XlockMax / 1.28f && !s.isOn) {
    select_volume(false, false, true);
    s.isOn = true;
  }
  // The drag may overshoot either end within a frame; this brings the part back. std::clamp needs
  // its lower bound not to exceed the upper, which check() ensures.
  set_x(std::clamp(at, XlockMax, XlockMin));
}

// [SECTION] the drag stroke

void gizmoShotgun::on_pointer_down() {
  state<gizmoShotgun>().prstDole = true;
  tilt(0.25f, 0.05f);
  if (leverAction) {
    firstPressPos = world().input().pointer_position();
    return;
  }
  // L1 and L3 keep their values, so two selections can be set at once; apply_volume() tests L2
  // first, and the quiet level wins.
  select_volume(L1, true, L3);
  state<gizmoShotgun>().isOn = true;
  // A running animator would write its own position over the one the drag sets.
  if (auto* animator = repetA.get()) animator->speed = 0;
  // Only the finger's travel along the screen's x moves the part: the drag keeps the height of the press.
  eng::Camera* camera = world().main_camera();
  if (!camera) return;
  grab_world_ = camera->screen_to_world({world().input().pointer_position().x, 0}, object().position().z);
  grab_part_ = object().position();
  last_x_ = x();
}

void gizmoShotgun::on_pointer_drag() {
  auto& s = state<gizmoShotgun>();
  s.prstDole = true;
  if (leverAction) return;
  eng::Camera* camera = world().main_camera();
  if (!camera) return;
  const eng::Vec3 now = camera->screen_to_world({world().input().pointer_position().x, 0}, grab_part_.z);
  object().set_position(grab_part_ + (now - grab_world_));
  // Read before any clamping: the tests at the end of the stroke rely on seeing the part at or
  // past XlockMax, or beyond XlockMin.
  const float at = x();
  set_x(at);  // on its axis, the height and depth of its rest

  // The stroke counts as having reached the rear from nine tenths of the travel. Clearing animRun
  // lets the way forward play the round's clip once.
  if (at <= 0.9f * XlockMax && !s.MaxLeftPos) {
    s.MaxLeftPos = true;
    animRun = false;
    world().log().normal("OVDE MENJA STANJE 1");
  }
  // On the way back a chambered round comes into view once; animRun keeps this from repeating on
  // each drag event.
  if (at <= 0.2f * XlockMax && !s.MaxLeftPos && !animRun && s.OnceReloaded && count() > 0) {
    show_chamber(true);
    animRun = true;
  }
  // With XlockMax -1 and XlockMin 0 this is -0.31 to -0.1, near the front. Passing it clears
  // metakOut, which arms the ejection in rear_stop().
  if (at > 0.31f * XlockMax && at < XlockMin - 0.1f) {
    s.isOn = false;
    select_volume(false, true, false);
    metakOut = false;
  }
  if (at >= 0.55f * XlockMax && at < 0.33f * XlockMax) {
    s.isOn = false;
    tilt(0.52f, 0.016f);
  }
  // Between -0.77 and -0.63 for XlockMax -1. It is crossed both ways: going back it sets isOn,
  // which arms the rear stop, and coming forward, with MaxLeftPos set, it plays the round's clip.
  if (at >= 0.77f * XlockMax && at <= 0.63f * XlockMax) {
    s.isOn = true;
    select_volume(false, false, true);
    zvukLevo = false;
    if (count() > 0 && s.OnceReloaded) {
      show_chamber(true);
      if (!animRun && s.MaxLeftPos) {
        play_clip("UbaciMetak", 0, 1.5f, true);
        animRun = true;
        world().log().normal(" animRun je " + flag_text(animRun));
      }
    }
    tilt(0.88f, 0.016f);
  }
  // A quick pull can jump over the band that arms the rear stop in one frame; reaching the stop from ahead of
  // that band counts as passing it.
  const bool jumped_band = last_x_ > 0.63f * XlockMax;
  // For XlockMax -1, a pull from -0.5 to -1.02 in one event never sets isOn, but -0.5 is ahead of
  // -0.63, so the stop still counts. rear_stop() clears isOn and last_x_ is then behind the band,
  // so holding the part there does not run it again.
  if ((s.isOn || jumped_band) && at <= XlockMax) rear_stop();
  if (at > XlockMin) front();
  last_x_ = at;
}

// Does the work of a completed pull. Ejection comes before chambering: it tests the OnceReloaded
// left by an earlier stroke, and setting the flag first would throw out the round this stroke has
// just chambered.
void gizmoShotgun::rear_stop() {
  auto& s = state<gizmoShotgun>();
  select_volume(true, false, false);
  s.MaxLeftPos = true;
  apply_volume();
  // The flag is cleared in the rear band and at the front, so one arrival at the stop gives one
  // sound.
  if (!zvukLevo) {
    play(Gun_Reload_Back);
    zvukLevo = true;
  }
  s.isOn = false;
  tilt(1.1f, 0.03f);
  if (count() > 0) s.reloaded = true;
  // Must run before count_off(), since the round to hide is chosen by the count before the
  // ejection.
  if (Transp) hide_tube_rounds();
  if (count() > 0 && s.OnceReloaded && gatling && !metakOut) {
    metakOut = true;
    start_routine("MeciAnim");
    world().log().normal("Izlaze Meci        odavde  2");
    start_routine("Bullets_Fall");
    count_off();
    s.OnceReloaded = false;
  }
  // Clearing the flag here means one shot throws out one shell, however many strokes follow.
  if (state<shotguntrigger>().Shooted) {
    start_routine("CaureAnim");
    state<shotguntrigger>().Shooted = false;
    world().log().normal("Izlaze caure");
  }
  // The count is read again after count_off(): if the ejected round was the last, nothing is
  // chambered.
  if (count() > 0 && s.reloaded) s.OnceReloaded = true;
}

// Closes the action and rearms the flags for the next stroke. isOn is clear only if the part has
// come through the bands ahead, so the closing sound plays once and not while the part is held
// against the front.
void gizmoShotgun::front() {
  auto& s = state<gizmoShotgun>();
  tilt(0, 0.03f);
  select_volume(false, false, true);
  metakOut = s.MaxLeftPos = animRun = zvukLevo = false;
  if (!s.isOn) {
    apply_volume();
    play(Gun_Reload_Fwd);
    s.reloaded = false;
  }
  s.isOn = true;
  if (count() >= 1 && s.reloaded) s.OnceReloaded = true;
}

void gizmoShotgun::on_pointer_up() {
  auto& s = state<gizmoShotgun>();
  s.prstDole = false;
  if (leverAction) {
    LeverActioReload();
  } else {
    const float at = x();
    // Released well short of the front, the part still has its way forward to go; a clear isOn
    // makes the code below sound it.
    if (at < XlockMin - 0.12f) s.isOn = false;
    if (!sacmara) {
      if (auto* animator = repetA.get()) animator->speed = 1;
      metakOut = false;
    }
    // Chambering is settled at the release, and `reloaded` is dropped with it because the trigger
    // refuses while it is set.
    if (count() > 0 && s.reloaded) {
      s.OnceReloaded = true;
      s.reloaded = false;
    }
    // The margin of 0.02 takes in a part that on_frame() has clamped to the stop or that has crept
    // slightly forward.
    if (at < XlockMax + 0.02f) {
      // Let go at the rear stop: the part springs forward (a pump stays where the hand leaves it).
      tilt(0, 0.03f);
      metakOut = true;
      if (!sacmara) {
        if (count() > 0 && s.OnceReloaded) show_chamber(true);
        world().log().normal("animRun je " + flag_text(animRun));
        play_clip("rel_part_fwd2");
        state<mguntrigger>().zadnjiMetak = false;
        animRun = true;
        // Sprung forward, the stroke is over: the trigger, which refuses while the part is back, may fire.
        s.MaxLeftPos = false;
        world().log().normal("opruga vraca deo napred");
      }
    }
    if (!s.isOn) {
      apply_volume();
      if (!sacmara) play(Gun_Reload_Fwd);
    }
    tilt(0, 0.055f);
    // A part that has been to the rear and is let go near the front counts as closed, with the
    // same steps as front(), so the player need not push it the last bit.
    if (s.MaxLeftPos && at > 0.31f * XlockMax && at < XlockMin - 0.1f) {
      select_volume(false, false, true);
      metakOut = s.MaxLeftPos = animRun = false;
      world().log().normal("OVDE MENJA STANJE 3");
      if (!s.isOn) {
        apply_volume();
        play(Gun_Reload_Fwd);
        s.reloaded = false;
      }
      s.isOn = true;
      if (auto* animator = repetA.get()) animator->speed = 1;
      if (count() > 0 && s.reloaded) s.OnceReloaded = true;
    }
  }
  restart_hint();
}

// [SECTION] the lever

void gizmoShotgun::LeverActioReload() {
  currentSwipe = swipe_direction(firstPressPos, world().input().pointer_position());
  const eng::Vec2 v = currentSwipe;
  if (!(v.y > -0.9f && v.y < 0.9f)) return;
  if (v.x > 0) {
    if (!invert && !vertical && !done) {
      ReloadBackReflect();
      world().log().normal("swipe right");
      start_routine("DoneTrue");
    } else if (invert && done) {
      world().log().normal("swipe right Invert");
      ReloadFwdReflect();
      start_routine("DoneFalse");
    }
  } else if (v.x < 0) {
    if (!invert && done && !vertical) {
      world().log().normal("swipe left");
      ReloadFwdReflect();
      start_routine("DoneFalse");
    } else if (invert && !done) {
      world().log().normal("INVERTswipe left");
      ReloadBackReflect();
      start_routine("DoneTrue");
    }
  }
}

// [SECTION] half-strokes

void gizmoShotgun::ReloadBackReflect() {
  auto& s = state<gizmoShotgun>();
  // Shown before the ejection routines start, so that there is a round in view for them to hide.
  if (s.OnceReloaded && count() > 0) show_chamber(true);
  play_clip("rel_part_back2");
  if (!trzajOn) restart_hint();
  play(Gun_Reload_Back);
  tilt(0.88f, 0.016f);
  // An opened lever stays open until it is swung shut; the hammer refuses meanwhile.
  if (leverAction) s.leverOpen = true;
  if (count() > 0) s.reloaded = true;
  if (Transp) hide_tube_rounds();
  // WaitReload() tests metakOut only after its wait. MaxLeftPos must still be clear here, which is
  // why ReloadBack() sets it after this call.
  if (count() > 0 && s.OnceReloaded && gatling && !s.MaxLeftPos) start_routine("WaitReload");
  if (state<shotguntrigger>().Shooted) {
    start_routine("CaureAnim");
    state<shotguntrigger>().Shooted = false;
    world().log().normal("Izlaze caure");
  }
  if (count() > 0 && s.reloaded) s.OnceReloaded = true;
  moved = true;
}

void gizmoShotgun::ReloadFwdReflect() {
  auto& s = state<gizmoShotgun>();
  play_clip("rel_part_fwd2");
  if (leverAction) {
    if (eng::Object* bolt = find("Repertir"))
      if (auto* animator = bolt->get<eng::Animator>()) animator->play("repetirDesno");
    s.leverOpen = false;
  }
  play(Gun_Reload_Fwd);
  // Clearing these lets the trigger fire again, and clearing metakOut below arms the next
  // ejection.
  s.MaxLeftPos = s.reloaded = false;
  tilt(0, 0.055f);
  metakOut = false;
  state<mguntrigger>().zadnjiMetak = false;
  if (count() > 0) show_chamber(true);
  moved = false;
}

void gizmoShotgun::ReloadBack() {
  auto& s = state<gizmoShotgun>();
  // Makes CaureAnim() wait 0.19 s instead of 0.02 s; it stays set until ReloadFwd().
  NaKlik = true;
  if (sacmara) {
    // For a pump the same message serves both halves: MaxLeftPos says which is due, and
    // ReloadFwdReflect() clears it for the next pair.
    if (s.MaxLeftPos) {
      ReloadFwdReflect();
      world().log().normal("Reload Fwd  Move pos");
    } else {
      ReloadBackReflect();
      world().log().normal("Reload back");
      s.MaxLeftPos = true;
    }
    return;
  }
  if (!state<mguntrigger>().zadnjiMetak)
    ReloadBackReflect();
  else
    object().set_local_position(state<mguntrigger>().BoltPos * 1.07f);
}

void gizmoShotgun::ReloadFwd() {
  NaKlik = false;
  // A pump that has not been back has nothing to close, so the message is dropped.
  if (sacmara && !state<gizmoShotgun>().MaxLeftPos) return;
  ReloadFwdReflect();
}

void gizmoShotgun::SarzerReklama() {
  auto& trigger = state<shotguntrigger>();
  const int capacity = state<bulletsNo>().max_bullets;
  const int times = state<main_init>()._unlimitAmmo ? 4 : 3;
  // With a capacity of 5 the threshold is 15, or 20 when _unlimitAmmo is set; P then starts again
  // from zero.
  if (trigger.P < capacity * times) return;
  main_init::SarzerReklama(world());
  trigger.P = 0;
}

void gizmoShotgun::BulletsAnim() {
  if (auto* e = effects.rounds.get()) e->emit(1);
}
void gizmoShotgun::ShellsAnim() {
  if (auto* e = effects.shells.get()) e->emit(1);
}
void gizmoShotgun::SmokeCAnim() {
  if (auto* e = SmokeC.get()) e->emit(18);
}

// [SECTION] routines and small steps

eng::Routine gizmoShotgun::DestroyShake() {
  co_await eng::seconds(0.5f);
  if (eng::Object* hint = world().find(kHint)) world().destroy(hint);
}

eng::Routine gizmoShotgun::ShakeOk() {
  co_await eng::seconds(0.3f);
  shakeMoze = true;
  trzajOn = false;
}

void gizmoShotgun::restart_hint() {
  // Restarting makes the 0.3 s run from the latest action, so a quick series of strokes brings up
  // one hint at most.
  stop_routine("InstShakeAnim");
  start_routine("InstShakeAnim");
}

// At most two hints in the life of the gun, and never two at once.
eng::Routine gizmoShotgun::InstShakeAnim() {
  if (state<gizmoShotgun>().brojac <= 0) co_return;
  co_await eng::seconds(0.3f);
  eng::Object* holder = find("MasterParent");
  if (!holder || !world().resources().has_template(kHintTemplate)) co_return;
  if (world().find(kHint)) {
    world().log().normal("\t\t\tSTOP COR");
    co_return;
  }
  world().instantiate(eng::TemplateRef{kHintTemplate}, holder->position(), eng::Quat{}, holder);
  // Counted only once a hint has been made; the early exits above leave the number of hints
  // untouched.
  state<gizmoShotgun>().brojac -= 1;
}

eng::Routine gizmoShotgun::MeciAnim() {
  // The short wait lets the caller's count_off() run first, so the test for zero below sees the
  // count after the ejection.
  co_await eng::seconds(0.01f);
  BulletsAnim();
  show_chamber(false);
  effects.hide_shell();
  if (count() == 0) {
    auto& s = state<gizmoShotgun>();
    s.reloaded = s.OnceReloaded = false;
  }
  co_await eng::seconds(0.05f);
  world().log().normal("Izlaze Meci");
}

eng::Routine gizmoShotgun::CaureAnim() {
  // The 0.02 s is shorter than the 0.025 s of WaitReload(), so metakOut set below can keep a live
  // round from following the fired shell in the same stroke.
  co_await eng::seconds(NaKlik ? 0.19f : 0.02f);
  show_chamber(false);
  effects.hide_shell();
  ShellsAnim();
  SmokeCAnim();
  metakOut = true;
  co_await eng::seconds(0.7f);
  play(Shell_Fall, 0.5f);
}

eng::Routine gizmoShotgun::Bullets_Fall() {
  co_await eng::seconds(0.65f);
  play(Bull_Fall, 0.5f);
}

eng::Routine gizmoShotgun::WaitReload() {
  co_await eng::seconds(0.025f);
  if (metakOut) co_return;
  metakOut = true;
  start_routine("MeciAnim");
  world().log().normal("Izlaze Meci        odavde     !!!");
  start_routine("Bullets_Fall");
  if (!state<main_init>()._unlimitAmmo)
    count_off();
}

eng::Routine gizmoShotgun::MetakCevRot() {
  // With L3 selected the whole wait is 0.45 s, otherwise 0.4 s; clearing animRun then lets the
  // round's clip play again.
  if (L3) co_await eng::seconds(0.05f);
  co_await eng::seconds(0.4f);
  animRun = false;
  world().log().normal("OVDE MENJA STANJE 4");
}

eng::Routine gizmoShotgun::DoneTrue() {
  co_await eng::seconds(0.1f);
  done = true;
}

eng::Routine gizmoShotgun::DoneFalse() {
  co_await eng::seconds(0.1f);
  done = false;
}

int gizmoShotgun::count() const { return state<bulletsNo>().Bullets; }

void gizmoShotgun::count_off() {
  if (auto* counter = world().find_component<bulletsNo>(part::round_counter)) counter->dec_bulets();
}
float gizmoShotgun::x() const { return object().local_position().x; }
// Also zeroes local y and z, which takes out whatever sideways drift the world-space drag has put
// in.
void gizmoShotgun::set_x(float at) { object().set_local_position({at, 0, 0}); }

void gizmoShotgun::select_volume(bool l1, bool l2, bool l3) {
  L1 = l1;
  L2 = l2;
  L3 = l3;
}

// More than one selection can be set after a press, so the order decides: L2, then L3, then L1.
// With none set the player keeps its last volume.
void gizmoShotgun::apply_volume() {
  auto* player = aud.get();
  if (!player) return;
  if (L2)
    player->volume = 0.2f;
  else if (L3)
    player->volume = 0.45f;
  else if (L1)
    player->volume = 0.7f;
}

void gizmoShotgun::play(const eng::SoundRef& clip, float volume_scale) {
  if (auto* player = aud.get(); player && clip) player->play_one_shot(clip, volume_scale);
}

void gizmoShotgun::play_clip(const char* clip, float normalized_time, float speed, bool fade) {
  play_clip_from(relAnim.get(), clip, normalized_time, speed, fade);
}

void gizmoShotgun::show_chamber(bool shown) {
  if (eng::Object* round = metakCev.object())
    if (auto* sprite = round->get<eng::SpriteRenderer>()) sprite->set_visible(shown);
}

// Counts other than 2, 3 and 4 hide nothing; at 2 the last two sprites go together.
void gizmoShotgun::hide_tube_rounds() {
  auto hide = [&](const char* name) {
    if (eng::Object* o = find(name))
      if (auto* sprite = o->get<eng::SpriteRenderer>()) sprite->set_visible(false);
  };
  const int n = count();
  if (n == 2) hide("MetakT2"), hide("MetakT1");
  if (n == 3) hide("MetakT3");
  if (n == 4) hide("MetakT4");
}

// Passes the targets to shakeRotate's shared state. The callers raise the first number as the part
// goes back (0.52, 0.88, then 1.1 at the stop) and return it to 0 at the front.
void gizmoShotgun::tilt(float rotate, float rotate_float) {
  auto& t = state<shakeRotate>();
  t.rotate = rotate;
  t.rotateFloat = rotate_float;
}

}  // namespace game
