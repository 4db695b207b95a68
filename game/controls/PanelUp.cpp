/*
 * Runs the ammunition lid: its open flag, its animation and sound, and the loose rounds shown
 * behind it. A tap toggles panelOpen directly, while the toolbar refill opens the lid and lets
 * SacekajMalo shut it again. Both ways of opening pass through empty_hopper, which empties a
 * partly used gun 17 hopper. Other controls read panelOpen from the shared state, so it is set
 * before the animation starts. The timed steps are routines started by the names registered in
 * describe.
 */
#include "game/controls/PanelUp.hpp"

#include "engine/box_collider.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/gun_parts.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"

namespace game {

void PanelUp::describe(eng::ClassTable<PanelUp>& t) {
  t.shared("panelOpen", &Shared::panelOpen)
      .shared("gun_17_static", &Shared::gun_17_static)
      .shared("cost", &Shared::cost)
      .field("open", &PanelUp::open)
      .field("close", &PanelUp::close)
      .field("metkoviPanelDown", &PanelUp::metkoviPanelDown)
      .field("sniper", &PanelUp::sniper)
      .field("gun_17", &PanelUp::gun_17)
      .message("Poklopac", &PanelUp::Poklopac)
      .message("ReloadOnButtonOpen", &PanelUp::ReloadOnButtonOpen)
      .message("ReloadOnButtonClose", &PanelUp::ReloadOnButtonClose)
      .message("PrekinutoPunjenje", &PanelUp::PrekinutoPunjenje)
      .message("NastaviDalje", &PanelUp::NastaviDalje)
      .routine("SacekajMunicijaPrazno", &PanelUp::SacekajMunicijaPrazno)
      .routine("SacekajMalo", &PanelUp::SacekajMalo)
      .routine("SacekajMunicijaZatvori", &PanelUp::SacekajMunicijaZatvori)
      .routine("SacekajMunicijaPrekinutoPunjenje", &PanelUp::SacekajMunicijaPrekinutoPunjenje)
      .routine("SacekajMunicijaPuniSe", &PanelUp::SacekajMunicijaPuniSe);
}

// gun_17_static is stored before the message goes out because changeColorMunicija reads it to
// decide whether the hopper rounds are recoloured too. The lid object supplies both the sound
// source and the animator.
void PanelUp::on_first_frame() {
  state<PanelUp>().gun_17_static = gun_17;
  if (gun_17) world().send_message(find(part::magazine), "changeColorMunicija");
  eng::Object* lid = find(sniper ? part::sniper_lid : part::hopper_lid);
  aud = lid;
  anim = lid;
  state<PanelUp>().panelOpen = false;
}

// [SECTION] the lid by hand

void PanelUp::on_pointer_down() {
  bool& open_now = state<PanelUp>().panelOpen;
  if (open_now) {
    open_now = false;
    show("poklopac_close", close);
    return;
  }
  open_now = true;
  empty_hopper();
  show("poklopac_open", open);
}

void PanelUp::empty_hopper() {
  const auto& rounds = state<bulletsNo>();
  // Other guns and a full hopper leave here, so opening the lid costs them no rounds.
  if (!state<mguntrigger>().PaintballGun_17_static || rounds.Bullets == rounds.max_bullets) return;
  state<mguntrigger>().pom_gun_17_brojac = state<PanelUp>().cost;
  parts::set_count(world(), 0);
  start_routine("SacekajMunicijaPrazno");
}

eng::Routine PanelUp::SacekajMunicijaPrazno() {
  show_hopper_rounds(false);
  co_await eng::seconds(0.5f);
}

// Puts the lid's animation back in step with the shared flag, passing an empty sound instead of
// open or close.
void PanelUp::Poklopac() {
  if (state<PanelUp>().panelOpen)
    show("poklopac_open", {});
  else
    show("poklopac_close", {});
}

// [SECTION] the lid opened by the toolbar refill

void PanelUp::ReloadOnButtonOpen() {
  state<PanelUp>().panelOpen = true;
  const auto& rounds = state<bulletsNo>();
  if (rounds.Bullets == rounds.max_bullets) return;
  empty_hopper();
  show("poklopac_open", open);
  start_routine("SacekajMalo");
}

// The lid stays open for 1.45 s. On gun 17 the rounds reappear 0.1 s after closing starts, 1.55 s
// after the routine began.
eng::Routine PanelUp::SacekajMalo() {
  co_await eng::seconds(1.45f);
  // The magazine's refill turns the lid's collider off, so it has to come back on here.
  if (auto* box = object().get<eng::BoxCollider>()) box->set_enabled(true);
  if (gun_17) start_routine("SacekajMunicijaZatvori");
  ReloadOnButtonClose();
}

eng::Routine PanelUp::SacekajMunicijaZatvori() {
  co_await eng::seconds(0.1f);
  show_hopper_rounds(true);
}

void PanelUp::ReloadOnButtonClose() {
  state<PanelUp>().panelOpen = false;
  show("poklopac_close", close);
}

// [SECTION] the hopper's rounds

void PanelUp::PrekinutoPunjenje() { start_routine("SacekajMunicijaPrekinutoPunjenje"); }

eng::Routine PanelUp::SacekajMunicijaPrekinutoPunjenje() {
  co_await eng::seconds(0.05f);
  show_hopper_rounds(true);
}

void PanelUp::NastaviDalje() { start_routine("SacekajMunicijaPuniSe"); }

// Shows the rounds after 1.45 s and keeps the hopper lid's collider off until then.
eng::Routine PanelUp::SacekajMunicijaPuniSe() {
  parts::set_collider(world(), part::hopper_lid, false);
  co_await eng::seconds(1.45f);
  show_hopper_rounds(true);
  parts::set_collider(world(), part::hopper_lid, true);
}

void PanelUp::show_hopper_rounds(bool shown) {
  for (const eng::Ref<>& round : metkoviPanelDown)
    if (eng::Object* o = round.object()) o->set_active(shown);
}

void PanelUp::show(const char* state_name, const eng::SoundRef& sound) {
  if (eng::Animator* a = anim.get()) a->play(state_name);
  parts::play_once(aud.get(), sound);
}

}  // namespace game
