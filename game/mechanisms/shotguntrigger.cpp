/*
 * Turns a held pointer into shots from a hand-worked gun. on_pointer_over tries a round through
 * Pucaj on each firing step, then does the work that belongs once to a press: the trigger's move,
 * the hammer's fall and the clicks. Pucaj checks the chamber, the action, the count and the
 * safety, all class-wide state of other controls, and a shot leaves OnceReloaded false.
 * on_pointer_up ends the press and re-arms the single-shot latch, and on_first_frame resets the
 * shared fields with the trigger's own.
 */
#include "game/mechanisms/shotguntrigger.hpp"

#include <string>

#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gizmoShotgun.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/controls/swipeLockShotgun.hpp"
#include "game/core/main_init.hpp"
#include "game/mechanisms/orozShotgun.hpp"

namespace game {

void shotguntrigger::describe(eng::ClassTable<shotguntrigger>& t) {
  t.shared("P", &Shared::P)
      .shared("Shooted", &Shared::Shooted)
      .shared("pressed", &Shared::pressed)
      .field("fireRate", &shotguntrigger::fireRate)
      .field("lockFree", &shotguntrigger::lockFree)
      .field("GunShot", &shotguntrigger::GunShot)
      .field("Locked", &shotguntrigger::Locked)
      .field("LockedReleased", &shotguntrigger::LockedReleased)
      .field("c6_12", &shotguntrigger::c6_12)
      .field("Chainsaw", &shotguntrigger::Chainsaw)
      .field("Transp", &shotguntrigger::Transp)
      .field("SemiAuto", &shotguntrigger::SemiAuto)
      .field("Oroz", &shotguntrigger::Oroz)
      .check(&shotguntrigger::check)
      .message("Pucaj", &shotguntrigger::Pucaj)
      .message("ZvukPucnja", &shotguntrigger::ZvukPucnja)
      .message("trigger_back", &shotguntrigger::trigger_back)
      .message("trigger_fwd", &shotguntrigger::trigger_fwd)
      .message("ShellsAnim", &shotguntrigger::ShellsAnim)
      .message("BulletsAnim", &shotguntrigger::BulletsAnim)
      .message("SmokeAnim", &shotguntrigger::SmokeAnim)
      .message("BulletsOn", &shotguntrigger::BulletsOn)
      .message("BulletsOff", &shotguntrigger::BulletsOff);
}

void shotguntrigger::check(const eng::LoadContext& ctx) const {
  // Written as a negated comparison so that NaN fails too; fireRate <= 0 would let it through.
  if (!(fireRate > 0)) ctx.at("fireRate").fail("must be above 0 seconds");
}

// [SECTION] lifecycle

void shotguntrigger::on_activate() {
  place_rain();
  // This only unlocks: with lockFree false the safety keeps whatever state it had.
  if (lockFree) state<swipeHoriz>().locked = false;
  find_parts();
}

// While the gun is being copied the parts after the trigger are not active yet; the first frame looks again.
void shotguntrigger::find_parts() {
  effects.find(*this);
  find_players();
}

// The rain of the backdrop falls across the gun at an angle that suits the screen's shape.
void shotguntrigger::place_rain() {
  // A failed search keeps the rain found earlier, since on_activate and on_first_frame both come
  // through here.
  if (eng::Object* rain = find("RainGO")) RainGO = rain;
  if (eng::Object* barrel = find("BureRain")) barrel->set_position({-30, 30, 30});
  eng::Object* rain = RainGO.object();
  if (!rain) return;
  // Cast first, because whole-number division would turn 1920 by 1080 into 1. As floats it gives
  // 1.78, which is wide; 4:3 gives 1.33, which is not.
  const float aspect = static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
  const bool wide = aspect >= 1.55f;
  struct Place {
    float y;
    eng::Vec3 at;
  };
  const Place place = Chainsaw ? (wide ? Place{33.5f, {3.85f, -0.69f, -15.4f}} : Place{195.4f, {9.67f, -0.35f, -30}})
                               : (wide ? Place{217.1f, {11.6f, -0.76f, -24.13f}} : Place{340, {-4.85f, -0.42f, -12.64f}});
  rain->set_local_rotation(eng::Quat::from_euler({0, place.y, 0}));
  rain->set_local_position(place.at);
}

void shotguntrigger::on_first_frame() {
  bulFired = 0;
  auto& s = state<shotguntrigger>();
  s.P = 0;
  s.Shooted = false;
  s.pressed = false;
  if (Transp)
    for (int i = 0; i < 4; ++i) MetakIn[static_cast<std::size_t>(i)] = find("MetakT" + std::to_string(i + 1));
  opalio_cekaj = false;
  find_parts();
  effects.hide_shell();
  place_rain();
}

// [SECTION] the press

void shotguntrigger::on_pointer_over() {
  // fire_step stands last so that it is not asked while either prstDole flag is set.
  if (state<gizmoShotgun>().prstDole || state<swipeLockShotgun>().prstDole || !fire_step(fireRate)) return;
  auto& hammer = state<orozShotgun>();
  // What keeps the gun from firing is read as the pull finds it: the round this pull fires empties the chamber,
  // which must not click as if it had been empty.
  const auto& action = state<gizmoShotgun>();
  const bool reasons[] = {!action.OnceReloaded, action.reloaded, state<bulletsNo>().Bullets == 0,
                          state<swipeLockShotgun>().locked};
  // Without SemiAuto each firing step tries a round. With it the latch lets one try through until
  // on_pointer_up clears it; with Oroz as well, an uncocked hammer leaves the latch open.
  if (!SemiAuto) {
    Pucaj();
  } else if (!opalio_single_ne_pucaj_vise) {
    if (!Oroz) {
      opalio_single_ne_pucaj_vise = true;
      Pucaj();
    } else if (hammer.cocked) {
      Pucaj();
      opalio_single_ne_pucaj_vise = true;
    }
  }
  auto& s = state<shotguntrigger>();
  // Later passes of a held press end here: the firing above repeats with the steps, while what
  // follows happens once until on_pointer_up clears pressed.
  if (s.pressed) return;
  s.pressed = true;
  play_trigger("trigger_back");
  if (Oroz) {
    if (hammer.cocked) {
      // The round has gone; now the hammer falls.
      if (eng::Object* o = find("oroz"))
        if (auto* animator = o->get<eng::Animator>()) animator->play("orozDeCockF");
      hammer.cocked = false;
    } else {
      play_sound(Locked);
    }
  }
  // Each reason plays the sound by itself: no chambered round together with a count of 0 asks for
  // it twice.
  for (bool r : reasons)
    if (r) play_sound(Locked);
}

void shotguntrigger::on_pointer_up() {
  end_press();
  play_sound(LockedReleased);
  auto& s = state<shotguntrigger>();
  if (s.pressed) {
    play_trigger("trigger_idle");
    s.pressed = false;
  }
  opalio_single_ne_pucaj_vise = false;
}

// [SECTION] one round

void shotguntrigger::Pucaj() {
  // Bars a nested call: the flag is up only while the body runs, and comes down again when the
  // conditions below refuse the shot.
  if (opalio_cekaj) return;
  opalio_cekaj = true;
  auto& action = state<gizmoShotgun>();
  auto& rounds = state<bulletsNo>();
  const bool unlimited = state<main_init>()._unlimitAmmo;
  if (action.OnceReloaded && !action.reloaded && !action.MaxLeftPos && rounds.Bullets > 0 &&
      !state<swipeLockShotgun>().locked) {
    play_trigger("trigger_back");
    ZvukPucnja();
    play_particles("eff_pucaj");
    SmokeAnim();
    auto& s = state<shotguntrigger>();
    s.P += 1;
    s.Shooted = true;
    if (c6_12) {
      play_recoil("C6_12recoil", 0.7f, false);
    } else if (Chainsaw) {
      play_recoil("Chainsaw_recoil", 1, false);
      // Has to follow ZvukPucnja, which sets the random pitch on the same player and would
      // overwrite 1.3.
      if (auto* player = aud.get()) player->set_pitch(1.3f);
    } else {
      play_recoil("recoil", 1, false);
    }
    shot_feedback();
    bulFired += 1;
    // The next step of a held trigger finds this false and fires nothing until something sets it
    // again, even with unlimited ammunition.
    action.OnceReloaded = false;
    // The extra smoke needs the last round and a long run of shots, this one included: with
    // max_bullets 6 the bound is 4, so a fifth shot qualifies. Bullets still holds the count from
    // before this shot.
    if (rounds.Bullets == 1 && static_cast<double>(bulFired) > static_cast<double>(rounds.max_bullets) / 1.5) {
      play_particles("smoke");
      bulFired = 0;
    }
    if (rounds.Bullets <= 1) {
      action.OnceReloaded = false;
      if (!unlimited) rounds.Bullets = 0;
    }
    if (!unlimited) {
      count_off();
      world().log().normal("Smanjuje metkove");
    }
  }
  opalio_cekaj = false;
}

void shotguntrigger::ZvukPucnja() {
  RanRange = world().random_range(0.95f, 1.04f);
  if (auto* player = aud.get()) {
    player->set_pitch(RanRange);
    player->volume = 1;
  }
  play_sound(GunShot);
}

void shotguntrigger::trigger_back() { play_clip_from(anim.get(), "trigger_back", 0, 3, true); }
void shotguntrigger::trigger_fwd() { play_clip_from(anim.get(), "trigger_back", 1, -2.5f, true); }
void shotguntrigger::ShellsAnim() { emit(effects.shells, 1); }
void shotguntrigger::BulletsAnim() { emit(effects.rounds, 1); }
void shotguntrigger::SmokeAnim() { emit(effects.smoke, 14); }
void shotguntrigger::BulletsOn() { show_tube(true); }
void shotguntrigger::BulletsOff() { show_tube(false); }

// Without Transp the references were never filled, so this changes nothing.
void shotguntrigger::show_tube(bool shown) {
  for (auto& round : MetakIn)
    if (auto* sprite = round.object() ? round.object()->get<eng::SpriteRenderer>() : nullptr) sprite->set_visible(shown);
}

}  // namespace game
