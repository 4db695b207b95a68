#include "game/core/mguntrigger.hpp"

#include <exception>

#include "engine/particle_system.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/main_init.hpp"
#include "game/core/part_names.hpp"
#include "game/core/settings_keys.hpp"
#include "game/mechanisms/lock_script_kriss_2.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

namespace {

constexpr int kRoundSprites = 30;
constexpr int kPanelRounds = 10;
constexpr int kMagazineShots = 200;
constexpr int kPanelMagazineShots = 10;
constexpr float kSpringStep = -1.3f;

struct Recoil {
  bool mguntrigger::*flag;
  const char* clip;  // null: the model has no recoil clip
  float speed;
};

// The first flag set chooses; a gun with none of them kicks like a pistol.
constexpr Recoil kRecoils[] = {
    {&mguntrigger::M9_22, "PistolRecoil", 1.5f},        {&mguntrigger::M4_22, "M4 22 Recoil", 1},
    {&mguntrigger::M93, nullptr, 0},                     {&mguntrigger::MPX, "mpx_recoil", 1},
    {&mguntrigger::Webley, "webley_recoil", 1},          {&mguntrigger::M1_22, "M1 22 Recoil", 1},
    {&mguntrigger::M1_Carbine, "M1_Carbine_Recoil", 1},  {&mguntrigger::M4_A1, "M4A1_recoil", 1},
    {&mguntrigger::M1911, "m1911_recoil_back", 1.1f},    {&mguntrigger::Pak9, "Pak 9 recoil", 1},
    {&mguntrigger::ZfG38, "ZfG38_recoil", 1},            {&mguntrigger::Thommy, "Tompson_recoil", 1},
    {&mguntrigger::mp40, "M40_recoil", 1},               {&mguntrigger::Sig556, "Sig_556_recoil", 1},
    {&mguntrigger::xm8, "xm8_recoil", 1},                {&mguntrigger::kriss, "kriss_recoil", 1},
    {&mguntrigger::remington, "remington_recoil", 1},    {&mguntrigger::ak47, "ak47_recoil", 0.7f},
    {&mguntrigger::m60, "m60_recoil", 1},                {&mguntrigger::hk36, "HK_G36C_recoil", 1},
    {&mguntrigger::springfild, "springfild_recoil", 1},  {&mguntrigger::sig226, "p226_recoil_back", 1},
    {&mguntrigger::sig250, "p250_recoil", 1},            {&mguntrigger::stechkin, "st_recoil_back", 1},
};

template <class C>
C* component_of(eng::Object* o) {
  return o ? o->get<C>() : nullptr;
}

void play_from(eng::Animation* player, std::string_view clip, float normalized_time, float speed, bool fade) {
  if (player) player->play_from(clip, normalized_time, speed, fade);
}

}  // namespace

void mguntrigger::describe(eng::ClassTable<mguntrigger>& t) {
  t.shared("P", &Shared::P)
      .shared("zadnjiMetak", &Shared::zadnjiMetak)
      .shared("pucao", &Shared::pucao)
      .shared("gasiti", &Shared::gasiti)
      .shared("BrojacMetkova", &Shared::BrojacMetkova)
      .shared("promeniBojuSarzera", &Shared::promeniBojuSarzera)
      .shared("BoltPos", &Shared::BoltPos)
      .shared("PaintballGun_17_static", &Shared::PaintballGun_17_static)
      .shared("pom_gun_17_brojac", &Shared::pom_gun_17_brojac)
      .shared("PaintballGun_3_static", &Shared::PaintballGun_3_static)
      .shared("PaintballGun_5_static", &Shared::PaintballGun_5_static)
      .shared("pressed", &Shared::pressed);
  t.field("fireRate", &mguntrigger::fireRate)
      .field("lockFree", &mguntrigger::lockFree)
      .field("OrozFree", &mguntrigger::OrozFree)
      .field("GunShot", &mguntrigger::GunShot)
      .field("boltCatch", &mguntrigger::boltCatch)
      .field("Locked", &mguntrigger::Locked)
      .field("LockedReleased", &mguntrigger::LockedReleased)
      .field("M9_22", &mguntrigger::M9_22)
      .field("M4_22", &mguntrigger::M4_22)
      .field("M93", &mguntrigger::M93)
      .field("MPX", &mguntrigger::MPX)
      .field("Webley", &mguntrigger::Webley)
      .field("M1_22", &mguntrigger::M1_22)
      .field("M1_Carbine", &mguntrigger::M1_Carbine)
      .field("M4_A1", &mguntrigger::M4_A1)
      .field("M1911", &mguntrigger::M1911)
      .field("Pak9", &mguntrigger::Pak9)
      .field("ZfG38", &mguntrigger::ZfG38)
      .field("Thommy", &mguntrigger::Thommy)
      .field("mp40", &mguntrigger::mp40)
      .field("Sig556", &mguntrigger::Sig556)
      .field("xm8", &mguntrigger::xm8)
      .field("kriss", &mguntrigger::kriss)
      .field("remington", &mguntrigger::remington)
      .field("ak47", &mguntrigger::ak47)
      .field("m60", &mguntrigger::m60)
      .field("hk36", &mguntrigger::hk36)
      .field("springfild", &mguntrigger::springfild)
      .field("sig226", &mguntrigger::sig226)
      .field("sig250", &mguntrigger::sig250)
      .field("stechkin", &mguntrigger::stechkin)
      .field("Transp", &mguntrigger::Transp)
      .field("Pistol", &mguntrigger::Pistol)
      .field("BoltBack", &mguntrigger::BoltBack)
      .field("Oroz", &mguntrigger::Oroz)
      .field("panelAnim", &mguntrigger::panelAnim)
      .field("doubleAction", &mguntrigger::doubleAction)
      .field("doubleActionOnly", &mguntrigger::doubleActionOnly)
      .field("slideRelease", &mguntrigger::slideRelease)
      .field("fullAuto", &mguntrigger::fullAuto)
      .field("ak47_lock", &mguntrigger::ak47_lock)
      .field("PaintballGun17", &mguntrigger::PaintballGun17)
      .field("PaintballGun_3", &mguntrigger::PaintballGun_3)
      .field("PaintballGun_5", &mguntrigger::PaintballGun_5)
      .field("SndEfekti", &mguntrigger::SndEfekti)
      .field("MuzzleEff", &mguntrigger::MuzzleEff)
      .field("DefaultEff", &mguntrigger::DefaultEff)
      .field("Forest", &mguntrigger::Forest)
      .field("Metak_anim", &mguntrigger::Metak_anim)
      .field("bulletsTexture", &mguntrigger::bulletsTexture)
      .field("MetakSarzer", &mguntrigger::MetakSarzer)
      .field("objToMove", &mguntrigger::objToMove)
      .field("Spring", &mguntrigger::Spring)
      .field("MeciOff", &mguntrigger::MeciOff)
      .field("municijaPanelDown_trigger", &mguntrigger::municijaPanelDown_trigger);
  t.message("triggerDoPola", &mguntrigger::triggerDoPola)
      .message("triggerOdPola", &mguntrigger::triggerOdPola)
      .message("HapticsOn", &mguntrigger::HapticsOn)
      .message("Pucaj", &mguntrigger::Pucaj)
      .message("GasiMetkove", &mguntrigger::GasiMetkove)
      .message("FindBullets", &mguntrigger::FindBullets)
      .message("BulletsOn", &mguntrigger::BulletsOn)
      .message("BulletsOff", &mguntrigger::BulletsOff)
      .message("SetujMaterijal", &mguntrigger::SetujMaterijal)
      .message("BulletsAnim", &mguntrigger::BulletsAnim);
  t.routine("PozPucanj", &mguntrigger::PozPucanj)
      .routine("rafal2", &mguntrigger::rafal2)
      .routine("rafal13", &mguntrigger::rafal13)
      .routine("Shake", &mguntrigger::Shake)
      .routine("SndEff", &mguntrigger::SndEff)
      .routine("PromeniCock", &mguntrigger::PromeniCock)
      .routine("WaitShells", &mguntrigger::WaitShells)
      .routine("lastBullet", &mguntrigger::lastBullet);
}

// [SECTION] lifecycle

void mguntrigger::on_activate() {
  if (SndEfekti) start_routine("SndEff");
  if (lockFree) state<swipeHoriz>().locked = false;
  if (Transp) FindBullets();
  find_gun_parts();
}

// While a gun is being copied, the parts after the trigger in its template are not active yet and cannot be
// found by name; the first frame looks again for whatever was missing then.
void mguntrigger::find_gun_parts() {
  if (!hg_go.object()) hg_go = find("MasterParent");
  bta.set(hg_go.object());
  if (!m16_go.object()) m16_go = find(part::slide);
  anim2.set(m16_go.object());
  if (!relGO.object()) relGO = find(part::reload_handle);
  relGOAn.set(relGO.object());
  anim.set(&object());
  aud.set(&object());
  animation_metak.set(Metak_anim.object());
}

void mguntrigger::on_first_frame() {
  auto& s = state<mguntrigger>();
  s.PaintballGun_3_static = PaintballGun_3;
  s.PaintballGun_5_static = PaintballGun_5;
  s.PaintballGun_17_static = PaintballGun17;
  if (SndEfekti) start_routine("SndEff");
  if (MuzzleEff) {
    Muzzle = find(part::muzzle_flash);
    muzAn.set(Muzzle.object());
  }
  Sarzer = find(part::magazine);
  relGO = find(part::reload_handle);
  find_gun_parts();
  if (Transp) FindBullets();
  s.gasiti = s.zadnjiMetak = s.pucao = s.pressed = false;
  opalio_cekaj = prstDole = false;
  bulFired = 0;
  s.P = 0;
  state<lock_script_kriss_2>().two = false;
  state<lock_script_kriss_2>().auto_ = false;
  auto* handle = component_of<gizmo>(relGO.object());
  RelPartPos = handle ? handle->XlockMax : 0;
  s.BoltPos = {RelPartPos + 0.1f, 0, 0};
  if (M1911) {
    play_hammer("orozBack");
    state<orozS>().cocked = true;
    world().log().normal("PROSAO COCK");
  }
  if (OrozFree) start_routine("PromeniCock");
}

// [SECTION] the fire decision and the release

void mguntrigger::on_pointer_over() {
  if (state<gizmo>().prstDole || state<clip_script>().prstDole || state<swipeHoriz>().prstDole) return;
  if (!world().input().pointer_held()) return;
  const double now = world().time().game;
  if (now <= nextFire) return;
  nextFire = now + fireRate;

  auto& s = state<mguntrigger>();
  if (!s.pressed) {
    // A double-action shot lands 0.15 s after its pull and may set the single-shot gate after a quick tap has
    // already been released; a new press starts with the gate open all the same.
    opalio_single_ne_pucaj_vise = false;
    const bool unready =
        !state<gizmo>().repetiranje || state<bulletsNo>().Bullets == 0 || state<swipeHoriz>().locked;
    if (unready) play_sound(Locked);
    if (state<clip_script>().SniperStatic && (unready || state<PanelUp>().panelOpen)) play_sound(Locked);
    s.pressed = true;
    if (state<lock_script_kriss_2>().two) {
      start_routine("rafal2");
      play_trigger("trigger_back");
    }
    if (state<lock_script_kriss_2>().auto_) {
      rafal3 = true;
      start_routine("rafal13");
      play_trigger("trigger_back");
    }
    prstDole = true;
    held_here = true;
  }

  if (!(Pistol && fullAuto)) {
    if (opalio_single_ne_pucaj_vise) return;
    opalio_single_ne_pucaj_vise = true;
  } else if (opalio_cekaj) {
    return;
  }
  start_routine("PozPucanj");
}

// The up event goes to the object the finger went down on. A finger that went down elsewhere and slid onto the
// trigger fires it all the same, so its lift is caught here, or the press and a long burst would never end.
void mguntrigger::on_frame() {
  if (held_here && !world().input().pointer_held()) on_pointer_up();
}

// A gun put away mid-press starts its next press afresh.
void mguntrigger::on_deactivate() { clear_press(); }

void mguntrigger::on_pointer_up() {
  clear_press();
  play_sound(LockedReleased);
  if (!Oroz) return play_trigger("trigger_idle");
  if (!state<gizmo>().repetiranje)
    play_trigger(state<mguntrigger>().zadnjiMetak ? "trigger_lil_back" : "trigger_idle");
  else
    play_trigger(state<swipeHoriz>().locked ? "trigger_idle" : "trigger_idle_half");
}

void mguntrigger::clear_press() {
  rafal3 = opalio_cekaj = prstDole = opalio_single_ne_pucaj_vise = held_here = false;
  state<mguntrigger>().pressed = false;
  state<mguntrigger>().gasiti = false;
}

void mguntrigger::triggerDoPola() { play_trigger("triggerDoPola"); }
void mguntrigger::triggerOdPola() { play_trigger("triggerOdPola"); }
void mguntrigger::HapticsOn(int) {}

// [SECTION] how the trigger releases the hammer

eng::Routine mguntrigger::PozPucanj() {
  auto* lever = world().find_component<swipeHoriz>(part::selector);
  if (PaintballGun_3 || (lever && lever->openPanel))
    co_await open_panel_sequence();
  else
    co_await standard_sequence();
  prstDole = false;
}

eng::Routine mguntrigger::open_panel_sequence() {
  if (!Oroz) {
    Pucaj();
    play_trigger("trigger_back");
    co_return;
  }
  if (state<orozS>().cocked) {
    Pucaj();
    trigger_clip("triggerOdPolaDoKraja");
    co_return;
  }
  trigger_clip("trigger_back");
  if (state<mguntrigger>().zadnjiMetak) {
    Pucaj();
    co_return;
  }
  co_await eng::seconds(0.02f);
  send_hammer("orozBackSlow");
  co_await eng::seconds(0.02f);
  play_hammer("orozFwd");
  if (!OrozFree) state<orozS>().cocked = false;
  Pucaj();  // the hammer is down: this ends as a dry pull
}

eng::Routine mguntrigger::standard_sequence() {
  if (!Oroz) {
    Pucaj();
    play_trigger("trigger_back");
    if ((Thommy || mp40) && state<gizmo>().repetiranje && state<bulletsNo>().Bullets == 0) {
      play_from(relGOAn.get(), "rel_part_back2", 0, 1, false);
      world().send_message(relGO.object(), "ZvukRepetira");
    }
    co_return;
  }
  if (state<orozS>().cocked) {
    trigger_clip("triggerOdPolaDoKraja");
    if (state<mguntrigger>().zadnjiMetak && Webley && prstDole) play_particles("RustTrig");
    Pucaj();
    co_return;
  }
  if (!doubleAction) {
    play_trigger("triggerOdPolaDoKraja");
    co_return;
  }
  trigger_clip("trigger_back");
  if (state<mguntrigger>().zadnjiMetak || !prstDole) {
    Pucaj();
    co_return;
  }
  // Double action: the pull itself cocks the hammer, then lets it fall.
  co_await eng::seconds(0.02f);
  send_hammer("orozBackSlow");
  state<orozS>().cocked = true;
  prstDole = false;
  co_await eng::seconds(0.13f);
  play_hammer("orozFwd");
  Pucaj();
}

// [SECTION] one shot

void mguntrigger::Pucaj() {
  start_routine("Shake");
  if (opalio_cekaj) {
    opalio_cekaj = prstDole = false;
    return;
  }
  opalio_cekaj = true;
  set_single_gate_by_mode();

  auto& s = state<mguntrigger>();
  const bool standard_test = !(s.PaintballGun_3_static && !s.PaintballGun_5_static);
  if (!ready_to_fire(standard_test)) {
    dry_pull();
    opalio_cekaj = prstDole = false;
    return;
  }

  if (Oroz) play_hammer("orozFwd");
  if (!OrozFree) state<orozS>().cocked = false;

  if (MuzzleEff)
    if (auto* muzzle = muzAn.get()) muzzle->play("muzzleEffA");
  play_sound(GunShot);
  opalio_cekaj = false;

  s.pucao = true;
  if (auto* round = animation_metak.get()) {
    round->stop("metak");
    SetujMaterijal();
    round->play("metak");
  }
  play_particles(part::shot_effect);

  s.P += 1;
  s.BrojacMetkova += 1;
  tint_and_panel_rounds(standard_test);
  play_recoil();
  try {
    _initScript_globalVar::a_PucajnEfekti(world());
  } catch (const std::exception& e) {
    // The device feedback is a nicety; the shot itself goes on.
    world().log().warning(std::string("shot feedback failed: ") + e.what());
  }
  if (!M93) start_routine("WaitShells");
  cycle_slide();
  count_round();
  opalio_cekaj = prstDole = false;
}

bool mguntrigger::ready_to_fire(bool sniper_rules) const {
  const bool ready = state<gizmo>().repetiranje && state<bulletsNo>().Bullets > 0 && !state<swipeHoriz>().locked &&
                     state<orozS>().cocked;
  if (!ready) return false;
  return !(sniper_rules && state<clip_script>().SniperStatic && state<PanelUp>().panelOpen);
}

void mguntrigger::set_single_gate_by_mode() {
  const auto& lever = state<swipeHoriz>();
  if (lever.fAutob && !ak47_lock) opalio_single_ne_pucaj_vise = false;
  if (lever.auto_ && !lever.fAutob) opalio_single_ne_pucaj_vise = !ak47_lock;
  if (M93) opalio_single_ne_pucaj_vise = true;
}

void mguntrigger::dry_pull() {
  if (!Oroz || M1911 || state<mguntrigger>().zadnjiMetak) return;
  play_hammer("orozFwd");
  if (!OrozFree) state<orozS>().cocked = false;
}

void mguntrigger::tint_and_panel_rounds(bool standard_test) {
  auto& s = state<mguntrigger>();
  if (standard_test && PaintballGun17) {
    const bool sniper = state<clip_script>().SniperStatic;
    for (int i = 0; i < static_cast<int>(municijaPanelDown_trigger.size()); ++i) {
      if (i != s.pom_gun_17_brojac % kPanelRounds) continue;
      if (eng::Object* round = municijaPanelDown_trigger[static_cast<std::size_t>(i)].object())
        round->set_active(false);
      if (sniper) world().log().normal("Ugasi_metak " + std::to_string(i));
    }
    s.pom_gun_17_brojac += 1;
    if (s.BrojacMetkova % kPanelMagazineShots == 0) tint_magazine();
    return;
  }
  if (s.BrojacMetkova % kMagazineShots == 0) tint_magazine();
}

void mguntrigger::tint_magazine() {
  if (auto* sprite = component_of<eng::SpriteRenderer>(MetakSarzer.object()))
    sprite->set_color(eng::Color::rgba8(50, 115, 225, 255));
  state<mguntrigger>().promeniBojuSarzera = true;
  // An emptied paintball magazine fires again only once the handle has been worked.
  state<gizmo>().repetiranje = false;
}

void mguntrigger::play_recoil() {
  for (const Recoil& r : kRecoils) {
    if (!(this->*r.flag)) continue;
    if (r.clip) play_from(bta.get(), r.clip, 0, r.speed, false);
    return;
  }
  play_from(bta.get(), "PistolRecoil", 0, 1, false);
}

void mguntrigger::cycle_slide() {
  const int bullets = state<bulletsNo>().Bullets;
  if (!BoltBack) {
    if (!M93) play_slide_panel(0, 3.3f);
    return;
  }
  if (bullets > 1) {
    if (Pistol && !panelAnim)
      play_from(relGOAn.get(), "rel_part_back2", 0, 1, false);
    else
      play_slide_panel(0, Pistol ? 1.3f : 3.3f);
  } else if (bullets == 1 && !state<main_init>()._unlimitAmmo) {
    hold_open_last_round();
  }
}

// [SECTION] rounds, tint and the last round

void mguntrigger::hold_open_last_round() {
  auto& s = state<mguntrigger>();
  auto* handle = component_of<gizmo>(relGO.object());
  const bool stays_forward = handle && handle->NoAnimOnMouseUp;
  if (eng::Object* part = objToMove.object()) part->set_local_position(stays_forward ? eng::Vec3{} : s.BoltPos);
  world().log().normal(stays_forward ? " objToMove poz   2" : " objToMove poz   1");
  if (state<clip_script>().SniperStatic || (s.PaintballGun_3_static && !s.PaintballGun_5_static))
    world().log().normal("Zadnji metak");
  s.zadnjiMetak = true;
  if (slideRelease) {
    eng::Object* release = find("slideRel");
    play_from(component_of<eng::Animation>(release), "slideUp", 0, 1, false);
    if (auto* sound = component_of<eng::SoundSource>(release)) sound->set_pitch(1);
    play_sound(boltCatch);
  }
  start_routine("lastBullet");
}

eng::Routine mguntrigger::lastBullet() {
  co_await eng::seconds(0.06f);
  auto* handle = component_of<gizmo>(relGO.object());
  if (handle && handle->NoAnimOnMouseUp) {
    co_await eng::seconds(0.02f);
    if (eng::Object* part = objToMove.object()) part->set_local_position({});
    world().send_message(relGO.object(), "ZvukRepetira");
  } else if (eng::Object* part = objToMove.object()) {
    part->set_local_position(state<mguntrigger>().BoltPos);
  }
  state<mguntrigger>().zadnjiMetak = true;
  co_await eng::seconds(0.025f);
}

void mguntrigger::count_round() {
  auto& s = state<mguntrigger>();
  auto& rounds = state<bulletsNo>();
  bulFired += 1;
  if (rounds.Bullets == 1) {
    if (Transp && !state<clip_script>().clipGore) BulletsOn();
    if (static_cast<float>(bulFired) > static_cast<float>(rounds.max_bullets) / 1.5f) {
      play_particles(part::empty_smoke);
      if (Webley) play_particles("smoke2");
      bulFired = 0;
    }
  }
  if (Transp) s.gasiti = true;
  if (state<main_init>()._unlimitAmmo) return;
  if (rounds.Bullets <= 1) {
    state<gizmo>().repetiranje = false;
    rounds.Bullets = 0;
  }
  if (auto* counter = world().find_component<bulletsNo>(part::round_counter)) counter->dec_bulets();
}

void mguntrigger::GasiMetkove() {
  const auto& s = state<mguntrigger>();
  if (state<clip_script>().clipGore && !state<main_init>()._unlimitAmmo && Transp && s.gasiti)
    if (eng::Object* spring = Spring.object())
      spring->set_local_rotation(spring->local_rotation() * eng::Quat::from_euler({0, 0, kSpringStep}));

  const int b = state<bulletsNo>().Bullets;
  struct Row {
    int first, last;
    const char* line;
  };
  // Near the top of a full magazine the rounds sit in a bend, so a shot there hides more than one sprite.
  static constexpr Row kRows[] = {
      {25, 26, nullptr},
      {26, 28, "Ugaseni meci   26 i 27"},
      {27, 29, "Ugaseni meci   27 i 28"},
      {27, 29, "Ugaseni meci   28 i 29     1 "},
      {29, 30, "Ugaseni meci   28 i 29      2 "},
      {30, 30, "Ugaseni meci   29 i 30"},
  };
  if (b < 0 || b >= kRoundSprites) return;
  if (b <= 23) return hide_round(b + 1);
  const Row& row = kRows[b - 24];
  for (int n = row.first; n <= row.last; ++n) hide_round(n);
  if (row.line) world().log().normal(row.line);
}

void mguntrigger::hide_round(int number) {
  if (auto* sprite = component_of<eng::SpriteRenderer>(MetakIn[static_cast<std::size_t>(number - 1)].object()))
    sprite->set_visible(false);
}

// A round not found now (its magazine out, or not yet active) keeps the one found before.
void mguntrigger::FindBullets() {
  for (int i = 0; i < kRoundSprites; ++i)
    if (eng::Object* round = find("MetakT" + std::to_string(i + 1))) MetakIn[static_cast<std::size_t>(i)] = round;
}

void mguntrigger::BulletsOn() {
  for (auto& round : MeciOff)
    if (auto* sprite = component_of<eng::SpriteRenderer>(round.object())) sprite->set_visible(true);
}

void mguntrigger::BulletsOff() {
  for (auto& round : MeciOff)
    if (auto* sprite = component_of<eng::SpriteRenderer>(round.object())) sprite->set_visible(false);
}

void mguntrigger::SetujMaterijal() {
  auto* sprite = component_of<eng::SpriteRenderer>(Metak_anim.object());
  if (!sprite) return;
  const int colour = read(world(), keys::IndexColor_, state<Panel_Main_Menu2>().pozicija);
  const int index = colour != 0 ? colour - 1 : 0;
  if (index < 0 || index >= static_cast<int>(bulletsTexture.size())) return;
  sprite->set_sprite(bulletsTexture[static_cast<std::size_t>(index)]);
}

void mguntrigger::BulletsAnim() {
  if (auto* rounds = world().find_component<eng::ParticleSystem>(part::ejected_rounds)) rounds->emit(1);
}

// [SECTION] timed routines of the shot

eng::Routine mguntrigger::WaitShells() {
  if (fullAuto) {
    co_await eng::seconds(fireRate);
    opalio_single_ne_pucaj_vise = false;
    co_await eng::seconds(0.024f);
  }
  if (Oroz && (!doubleActionOnly || state<bulletsNo>().Bullets == 0)) {
    send_hammer("orozBack");
    state<orozS>().cocked = true;
  }
  if (!BoltBack) {
    co_await eng::seconds(0.028f);
    if (!M93) play_slide_panel(1, -2.5f);
    co_return;
  }
  if (state<bulletsNo>().Bullets <= 0) co_return;
  co_await eng::seconds(0.008f);
  if (Pistol) world().send_message(relGO.object(), "ZvukRepetira");
  co_await eng::seconds(0.008f);
  if (Pistol && !panelAnim)
    play_from(relGOAn.get(), "rel_part_fwd2", 0, 1, false);
  else
    play_slide_panel(1, Pistol ? -1.f : -2.5f);
  co_await eng::seconds(0.1f);
}

eng::Routine mguntrigger::Shake() {
  co_await eng::seconds(0.002f);
  co_await eng::seconds(0.03f);
  co_await shakeRotate::kick(world());
}

eng::Routine mguntrigger::rafal2() {
  for (int shot = 0; shot < 2; ++shot) {
    Pucaj();
    co_await eng::seconds(fireRate);
  }
}

eng::Routine mguntrigger::rafal13() {
  while (rafal3) {
    Pucaj();
    co_await eng::seconds(fireRate);
  }
}

eng::Routine mguntrigger::SndEff() {
  co_await eng::seconds(0.5f);
  auto* player = aud.get();
  if (!player) co_return;
  const auto& flags = state<main_init>().checkKontrole_b;
  player->group = flag(flags, 14) || flag(flags, 15) ? Forest : DefaultEff;
}

eng::Routine mguntrigger::PromeniCock() {
  co_await eng::seconds(0.2f);
  state<orozS>().cocked = true;
}

// [SECTION] small steps

void mguntrigger::trigger_clip(std::string_view clip) {
  if (!prstDole) return;
  play_trigger(state<mguntrigger>().zadnjiMetak ? "trigger_lil" : clip);
}

void mguntrigger::play_trigger(std::string_view clip) {
  if (auto* player = anim.get()) player->play(clip);
}

void mguntrigger::play_sound(const eng::SoundRef& clip) {
  if (auto* player = aud.get(); player && clip) player->play_one_shot(clip);
}

void mguntrigger::play_hammer(std::string_view hammer_state) {
  if (auto* hammer = world().find_component<eng::Animator>(part::hammer)) hammer->play(hammer_state);
}

void mguntrigger::send_hammer(std::string_view message) { world().send_message(find(part::hammer), message); }

// An effect with a sound of its own (the hiss of the smoking barrel) is heard as it is seen.
void mguntrigger::play_particles(std::string_view child) {
  eng::Object* parent = object().parent();
  eng::Object* effect_object = parent ? parent->find_child(child) : nullptr;
  if (auto* effect = component_of<eng::ParticleSystem>(effect_object)) effect->play();
  if (auto* sound = component_of<eng::SoundSource>(effect_object); sound && sound->clip) sound->play();
}

void mguntrigger::play_slide_panel(float normalized_time, float speed) {
  play_from(anim2.get(), "rel_panel", normalized_time, speed, true);
}

}  // namespace game
