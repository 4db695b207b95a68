/*
 * Turns a held trigger into timed rounds. on_pointer_over passes the blocking checks and the rate
 * step, then calls Pucaj, which tests chamber, count and lock before it plays the shot and starts
 * the delayed effects. The chamber flags, the round count and the firing mode live in the shared
 * state of other components, so the trigger both reads and changes them there. The belt is only a
 * picture of the count: on_frame hides rounds as it falls, and redenikOn brings them back.
 */
#include "game/mechanisms/gatlingtrigger.hpp"

#include <string>

#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/host/host_bridge.hpp"
#include "game/mechanisms/kalasLock.hpp"
#include "game/models/reload_script.hpp"
#include "game/toolbar/_drag.hpp"

namespace game {

namespace {

// The flag is a pointer to member, so one constant table serves every trigger and each reads its
// own setting through it.
struct ModelRecoil {
  bool gatlingtrigger::*flag;
  const char* clip;
  float pitch;  // 0: the shot keeps its pitch
};

// The first model flag set chooses the clip; a gun with none kicks with the plain "recoil".
constexpr ModelRecoil kRecoils[] = {
    {&gatlingtrigger::MG9, "mg9recoil", 0.8f}, {&gatlingtrigger::MG3, "mg3recoil", 0},
    {&gatlingtrigger::MG4, "mg4recoil", 0},    {&gatlingtrigger::MG5, "mg5recoil", 0},
    {&gatlingtrigger::MG11, "mg11recoil", 1.3f}, {&gatlingtrigger::MG1, "mg1recoil", 0},
    {&gatlingtrigger::MG2, "mg2recoil", 1.1f}, {&gatlingtrigger::MG8, "mg8recoil", 0},
};

constexpr int kShortFirst = 14, kShortLast = 23;

}  // namespace

void gatlingtrigger::describe(eng::ClassTable<gatlingtrigger>& t) {
  t.shared("pressed", &Shared::pressed)
      .field("MetakR", &gatlingtrigger::MetakR)
      .field("shortRed", &gatlingtrigger::shortRed)
      .field("noReload", &gatlingtrigger::noReload)
      .field("fireRate", &gatlingtrigger::fireRate)
      .field("GunShot", &gatlingtrigger::GunShot)
      .field("Shells_falls", &gatlingtrigger::Shells_falls)
      .field("Locked", &gatlingtrigger::Locked)
      .field("SmokedBarrel", &gatlingtrigger::SmokedBarrel)
      .field("doubleBarrel", &gatlingtrigger::doubleBarrel)
      .field("MG1", &gatlingtrigger::MG1)
      .field("MG2", &gatlingtrigger::MG2)
      .field("MG3", &gatlingtrigger::MG3)
      .field("MG4", &gatlingtrigger::MG4)
      .field("MG5", &gatlingtrigger::MG5)
      .field("MG8", &gatlingtrigger::MG8)
      .field("MG9", &gatlingtrigger::MG9)
      .field("MG11", &gatlingtrigger::MG11)
      .check(&gatlingtrigger::check)
      .message("Pucaj", &gatlingtrigger::Pucaj)
      .message("redenikOn", &gatlingtrigger::redenikOn)
      .message("redenikOff", &gatlingtrigger::redenikOff)
      .message("shortRON", &gatlingtrigger::shortRON)
      .message("shortROFF", &gatlingtrigger::shortROFF)
      .message("trigger_back", &gatlingtrigger::trigger_back)
      .message("trigger_fwd", &gatlingtrigger::trigger_fwd)
      .message("ShellsAnim", &gatlingtrigger::ShellsAnim)
      .message("smokeAnim", &gatlingtrigger::smokeAnim)
      .message("smokeAnim1", &gatlingtrigger::smokeAnim1)
      .message("LinksAnim", &gatlingtrigger::LinksAnim)
      .message("RedDelay", &gatlingtrigger::RedDelay)
      .routine("Shells", &gatlingtrigger::Shells)
      .routine("ShowRed", &gatlingtrigger::ShowRed)
      .routine("SmokeSound", &gatlingtrigger::SmokeSound)
      .routine("WaitShells", &gatlingtrigger::WaitShells)
      .routine("WaitAnim", &gatlingtrigger::WaitAnim);
}

void gatlingtrigger::check(const eng::LoadContext& ctx) const {
  // Written as a negated comparison so that a NaN rate fails as well as zero and negative ones.
  if (!(fireRate > 0)) ctx.at("fireRate").fail("must be above 0 seconds");
  if (MetakR.size() != kBelt) ctx.at("MetakR").fail("must name the " + std::to_string(kBelt) + " rounds of the belt");
}

// [SECTION] lifecycle

void gatlingtrigger::on_activate() { find_parts(); }

// While the gun is being copied the parts after the trigger are not active yet; the first frame looks again.
void gatlingtrigger::find_parts() {
  effects.find(*this);
  // References already set are kept, so the second search on the first frame only fills the gaps
  // left at activation.
  if (!smokeEff1) smokeEff1 = find("Smoke1");
  if (!clipHold) clipHold = find("clipGO");
  if (!beltLinks) beltLinks = find("Links");
  find_players();
}

void gatlingtrigger::on_first_frame() {
  P = 0;
  opalio_cekaj = false;
  find_parts();
  effects.hide_shell();
  clip = find("clip");
  // This must come before redenikOn: it hides rounds 13 to 23, and redenikOn then shows 13 again,
  // and 14 to 23 too on a full belt. The other way round, those rounds would stay hidden.
  shortROFF();
  redenikOn();
}

// The belt follows the count: with n rounds left, rounds 1 to n show.
void gatlingtrigger::on_frame() {
  trigger_common::on_frame();
  const int n = state<bulletsNo>().Bullets;
  // Only the round just past the count is hidden: 49 left hides round 50. This relies on the count
  // falling one at a time; round 1 is hidden by Pucaj, as a count of 0 does nothing here.
  if (n >= 1 && n < kBelt) show_rounds(n + 1, n + 1, false);
}

// [SECTION] the press

bool gatlingtrigger::blocked() const {
  // One prstDole flag among these six controls is enough to hold fire.
  return state<gizmo>().prstDole || state<reload_script>().prstDole || state<clip_script>().prstDole ||
         state<kalasLock>().prstDole || state<_drag>().prstDole || state<swipeHoriz>().prstDole;
}

void gatlingtrigger::on_pointer_over() {
  // The order matters: while another control blocks the trigger, fire_step is not called at all.
  if (blocked() || !fire_step(fireRate)) return;
  auto& s = state<gatlingtrigger>();
  if (!s.pressed) {
    s.pressed = true;
    play_trigger("trigger_back");
    // Everything that keeps the gun from firing clicks at once, so up to four clicks overlap.
    const bool box_in = state<clip_script>().clipGore;
    // With the box in, no lock, an empty belt and the chamber flag down, two clicks sound. Since
    // `pressed` is already set, holding on adds no more.
    const bool reasons[] = {!state<gizmo>().OnceReloaded, !box_in, state<bulletsNo>().Bullets == 0,
                            state<swipeHoriz>().locked || state<kalasLock>().locked};
    for (bool r : reasons)
      if (r) play_sound(Locked);
  }
  // Semi is tested first and wins if an automatic flag is set too. Its latch is set before Pucaj,
  // so a press that fires nothing is also used up until the pointer goes up. With no mode set,
  // nothing fires.
  if (state<kalasLock>().semi) {
    if (opalio_single_ne_pucaj_vise) return;
    opalio_single_ne_pucaj_vise = true;
    Pucaj();
  } else if (state<swipeHoriz>().auto_ || state<kalasLock>().auto_) {
    Pucaj();
  }
}

void gatlingtrigger::on_pointer_up() {
  end_press();
  // Clearing this and the semi latch below lets the next press click, pull the trigger and fire a
  // single round again.
  state<gatlingtrigger>().pressed = false;
  play_trigger("trigger_idle");
  opalio_single_ne_pucaj_vise = false;
}

// [SECTION] one round

void gatlingtrigger::Pucaj() {
  // Guards against a call from inside Pucaj itself, as the flag is cleared on the way out. It does
  // not keep the rate: that is done by on_pointer_over, so a round asked for by message is not
  // held to fireRate.
  if (opalio_cekaj) return;
  opalio_cekaj = true;
  auto& rounds = state<bulletsNo>();
  // Either chamber flag is enough to fire, which is why the last round has to clear both.
  const bool chambered = state<gizmo>().OnceReloaded || state<reload_script>().OnceReloaded;
  if (chambered && rounds.Bullets > 0 && !state<swipeHoriz>().locked) {
    play_sound(GunShot);
    smokeAnim();
    P += 1;
    // With a max_bullets of 50, the 200th round fired makes the request and starts the count
    // again.
    if (P >= 4 * rounds.max_bullets) {
      host_bridge(world()).reklama_Home_NoAdmob();
      world().log().normal("reklama_Home_NoAdmob Pozvana   gatling triggger");
      P = 0;
    }
    play_recoil_of_model();
    play_particles("eff_pucaj");
    shot_feedback();
    start_routine("Shells");
    start_routine("WaitShells");
    start_routine("WaitAnim");
    // The count still includes this round, because count_off runs last. Counting off earlier would
    // drop the box one round too soon.
    if (rounds.Bullets == 1) {
      // The last round: the box drops out of the gun and the barrel smokes.
      show_rounds(1, 1, false);
      state<clip_script>().clip = false;
      if (eng::Object* box = clip.object())
        if (auto* magazine = box->get<clip_script>()) magazine->SarzerDole();
      start_routine("ShowRed");
      start_routine("SmokeSound");
      play_particles("smoke");
    }
    // With noReload the flags survive, so the gun can fire again as soon as the count is above 0.
    if (rounds.Bullets <= 1 && !noReload) {
      state<gizmo>().OnceReloaded = false;
      state<reload_script>().OnceReloaded = false;
    }
    // The jolt: WaitAnim puts the holder back after 0.055 s, which at 0.12 s a round leaves it at
    // rest for about 0.065 s.
    if (eng::Object* holder = clipHold.object()) holder->set_local_position({-0.074f, 0.03f, 0});
    count_off();
  }
  opalio_cekaj = false;
}

void gatlingtrigger::play_recoil_of_model() {
  for (const ModelRecoil& r : kRecoils) {
    if (!(this->*r.flag)) continue;
    play_recoil(r.clip, 1, true);
    if (r.pitch > 0)
      if (auto* player = aud.get()) player->set_pitch(r.pitch);
    return;
  }
  play_recoil("recoil", 1, true);
}

// [SECTION] the belt

void gatlingtrigger::show_rounds(int first, int last, bool shown) {
  // Rounds are numbered from 1 and the list from 0, so round 50 is MetakR[49]. A range past the
  // list is cut short, and an unset round or one without a sprite is skipped.
  for (int n = first; n <= last && n <= static_cast<int>(MetakR.size()); ++n) {
    eng::Object* round = MetakR[static_cast<std::size_t>(n - 1)].object();
    if (auto* sprite = round ? round->get<eng::SpriteRenderer>() : nullptr) sprite->set_visible(shown);
  }
}

// Only shows, never hides: the gap of a short belt has to be made by shortROFF beforehand.
void gatlingtrigger::redenikOn() {
  show_rounds(1, kShortFirst - 1, true);
  show_rounds(kShortLast + 1, kBelt, true);
  if (!shortRed) show_rounds(kShortFirst, kShortLast, true);
}

void gatlingtrigger::redenikOff() { show_rounds(1, kBelt, false); }
void gatlingtrigger::shortRON() { show_rounds(kShortFirst - 1, kShortLast, true); }
void gatlingtrigger::shortROFF() { show_rounds(kShortFirst - 1, kShortLast, false); }

void gatlingtrigger::trigger_back() { play_clip_from(anim.get(), "trigger_back", 0, 3, true); }
// The same clip run backwards, from its end at a negative speed.
void gatlingtrigger::trigger_fwd() { play_clip_from(anim.get(), "trigger_back", 1, -2.5f, true); }
void gatlingtrigger::ShellsAnim() { emit(effects.shells, 1); }
void gatlingtrigger::smokeAnim() { emit(effects.smoke, 2); }
void gatlingtrigger::smokeAnim1() { emit(smokeEff1, 1); }
void gatlingtrigger::LinksAnim() { emit(beltLinks, 1); }
void gatlingtrigger::RedDelay() { start_routine("ShowRed"); }

// [SECTION] timed routines of the shot

eng::Routine gatlingtrigger::Shells() {
  // The falling case is heard well after its shot, so the sounds of a burst trail on past its last
  // round.
  co_await eng::seconds(1.3f);
  play_sound(Shells_falls);
}

eng::Routine gatlingtrigger::WaitShells() {
  co_await eng::seconds(0.003f);
  ShellsAnim();
  LinksAnim();
}

eng::Routine gatlingtrigger::WaitAnim() {
  effects.hide_shell();
  co_await eng::seconds(0.055f);
  if (eng::Object* holder = clipHold.object()) holder->set_local_position({});
  if (doubleBarrel) world().send_message(find("rel_button"), "rel_part_fwdS");
}

eng::Routine gatlingtrigger::ShowRed() {
  co_await eng::seconds(0.75f);
  // The whole belt may appear while the count is still 0; on_frame leaves it alone until the count
  // is from 1 to 49.
  redenikOn();
}

eng::Routine gatlingtrigger::SmokeSound() {
  co_await eng::seconds(1);
  play_sound(SmokedBarrel);
}

}  // namespace game
