/*
 * Drives the reload handle as a two-position toggle whose state lives in class-wide flags, so it
 * outlasts a single object being hidden and shown. Activation waits for the end of the frame and
 * then puts the handle in the pose those flags call for. A tap or the toolbar flips the flags and
 * picks an animator state; the key-frame methods then read the flags to choose sound and pose, and
 * start timed routines for the shell, smoke and bolt. Firing state, hammer and tilt belong to
 * other classes and are written here directly through their shared state.
 */
#include "game/controls/gizmo.hpp"

#include <string>

#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gun_parts.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/mechanisms/shakeRotate.hpp"

namespace game {

namespace {

// Reads the class-wide sniper flag, because this code holds no magazine instance whose own setting
// it could ask.
const char* lid_name(eng::World& world) { return world.state<clip_script>().SniperStatic ? part::sniper_lid : part::hopper_lid; }

std::string flag_text(bool b) { return b ? "True" : "False"; }

}  // namespace

// The strings are the lookup keys for messages and for start_routine, so renaming one means
// changing its callers too. A name listed both as message and as routine works in two steps: the
// message calls a small wrapper, which starts the run_ body under the same name.
void gizmo::describe(eng::ClassTable<gizmo>& t) {
  t.shared("repetiranje", &Shared::repetiranje)
      .shared("OnceReloaded", &Shared::OnceReloaded)
      .shared("prstDole", &Shared::prstDole)
      .shared("obojenSarzer_prosao", &Shared::obojenSarzer_prosao)
      .shared("obojenSarzer_mirror", &Shared::obojenSarzer_mirror)
      .field("NoAnimOnMouseUp", &gizmo::NoAnimOnMouseUp)
      .field("pomeriPanel", &gizmo::pomeriPanel)
      .field("objToMove", &gizmo::objToMove)
      .field("XlockMin", &gizmo::XlockMin)
      .field("XlockMax", &gizmo::XlockMax)
      .field("Gun_Reload_Back", &gizmo::Gun_Reload_Back)
      .field("Gun_Reload_Fwd", &gizmo::Gun_Reload_Fwd)
      .field("Bull_Fall", &gizmo::Bull_Fall)
      .field("Shell_Fall", &gizmo::Shell_Fall)
      .field("SniperHandle", &gizmo::SniperHandle)
      .field("Transp", &gizmo::Transp)
      .field("pistol", &gizmo::pistol)
      .field("sniper", &gizmo::sniper)
      .field("co2plavi", &gizmo::co2plavi)
      .message("RepetiranjeOnButton", &gizmo::RepetiranjeOnButton)
      .message("ReloadBack", &gizmo::ReloadBack)
      .message("ReloadBackReflect", &gizmo::ReloadBackReflect)
      .message("ReloadFwd", &gizmo::ReloadFwd)
      .message("ReloadFwdReflect", &gizmo::ReloadFwdReflect)
      .message("cockHammer", &gizmo::cockHammer)
      .message("SmokeCAnim", &gizmo::SmokeCAnim)
      .message("ZvukRepetira", &gizmo::ZvukRepetira)
      .message("BulletsAnim", &gizmo::BulletsAnim)
      .message("ShellsAnim", &gizmo::ShellsAnim)
      .message("MetakCevRot", &gizmo::MetakCevRot)
      .message("MeciAnim", &gizmo::MeciAnim)
      .message("CaureAnim", &gizmo::CaureAnim)
      .message("Bullets_Fall", &gizmo::Bullets_Fall)
      .message("SpustiRucku", &gizmo::SpustiRucku)
      .message("VratiMasterParent", &gizmo::VratiMasterParent)
      .routine("AfterInit", &gizmo::AfterInit)
      .routine("SacekajMalo", &gizmo::SacekajMalo)
      .routine("MetakCevRot", &gizmo::run_MetakCevRot)
      .routine("MeciAnim", &gizmo::run_MeciAnim)
      .routine("CaureAnim", &gizmo::run_CaureAnim)
      .routine("Bullets_Fall", &gizmo::run_Bullets_Fall)
      .routine("SpustiRucku", &gizmo::run_SpustiRucku)
      .routine("VratiMasterParent", &gizmo::run_VratiMasterParent);
}

// [SECTION] activation and the first frame

void gizmo::on_activate() {
  SmokeC = find(part::chamber_smoke);
  start_routine("AfterInit");
}

eng::Routine gizmo::AfterInit() {
  // The pose is chosen only at the end of the frame, so flags changed earlier in that frame are
  // taken into account.
  co_await eng::end_of_frame();
  if (!repetA) repetA = find(part::reload_handle);
  if (eng::Animator* a = repetA.get()) a->set_enabled(true);
  show("rel_part_idle");
  if (state<clip_script>().ImaPoklopacStatic) {
    world().send_message(find(lid_name(world())), "Poklopac");
    parts::set_collider(world(), lid_name(world()), true);
  }
  // A tint takes the same branch as a worked handle: it raises obojenSarzer_mirror, the forward
  // pose is shown and BrojacMetkova is zeroed, but repetiranje ends false. Without a tint,
  // repetiranje keeps the value it came in with.
  auto& shared = state<gizmo>();
  auto& trigger = state<mguntrigger>();
  if (trigger.promeniBojuSarzera) shared.obojenSarzer_mirror = true;
  if (shared.repetiranje || shared.obojenSarzer_mirror) {
    show("rel_part_fwd");
    shared.repetiranje = true;
    shared.obojenSarzer_mirror = false;
    trigger.BrojacMetkova = 0;
    // A gun shown again while tinted still wants its handle worked.
    if (trigger.promeniBojuSarzera) shared.repetiranje = false;
  } else {
    show("rel_part_back");
    shared.repetiranje = false;
    shared.obojenSarzer_mirror = false;
  }
}

// These flags are shared, so the first frame of one instance empties the chamber for all of them.
// repetiranje is left alone here; AfterInit settles it.
void gizmo::on_first_frame() {
  NaKlik = false;
  auto& shared = state<gizmo>();
  shared.prstDole = false;
  shared.OnceReloaded = false;
  eng::Object* handle = find(part::reload_handle);
  repetA = handle;
  relAnim = handle;
  aud = handle;
  if (eng::SoundSource* player = aud.get()) player->set_pitch(1.1f);
}

// [SECTION] the toggle

void gizmo::RepetiranjeOnButton() { toggle(false); }

// Untinted example by hand: with repetiranje false, a tap shows the forward state and sets both
// repetiranje and OnceReloaded; the next tap shows the back state and clears both. From the
// toolbar the same two steps change only repetiranje.
void gizmo::toggle(bool by_hand) {
  if (eng::Animator* a = repetA.get()) a->set_enabled(true);
  auto& shared = state<gizmo>();
  auto& trigger = state<mguntrigger>();
  // Taking the tint off uses up the whole tap: obojenSarzer_prosao is set here and consumed just
  // below, so the handle still needs another tap before the trigger may fire. This path empties
  // the chamber even when called from the toolbar.
  if (trigger.promeniBojuSarzera) {
    eng::Object* tinted = co2plavi.object();
    if (auto* sprite = tinted ? tinted->get<eng::SpriteRenderer>() : nullptr) sprite->set_color(eng::Color::rgba8(255, 255, 255, 255));
    trigger.promeniBojuSarzera = false;
    shared.repetiranje = false;
    shared.OnceReloaded = false;
    shared.obojenSarzer_prosao = true;
    play_once(Gun_Reload_Back);
    show("rel_part_idle");
  }
  if (shared.obojenSarzer_prosao) {
    shared.obojenSarzer_prosao = false;
    return;
  }
  if (shared.repetiranje) {
    show("rel_part_back");
    shared.repetiranje = false;
    if (by_hand) shared.OnceReloaded = false;
    play_once(Gun_Reload_Back);
    return;
  }
  show("rel_part_fwd");
  shared.repetiranje = true;
  if (by_hand) shared.OnceReloaded = true;
  trigger.BrojacMetkova = 0;
  start_routine("SacekajMalo");
}

// The two strokes of the handle, heard apart: 10 ms between them made one click of them.
eng::Routine gizmo::SacekajMalo() {
  // The waits add up: the back sound comes 0.07 s after the start and the forward sound at 0.22 s.
  co_await eng::seconds(0.07f);
  play_once(Gun_Reload_Back);
  co_await eng::seconds(0.15f);
  play_once(Gun_Reload_Fwd);
}

// [SECTION] key frames of the handle's animations

void gizmo::ReloadBack() {
  NaKlik = true;
  ReloadBackReflect();
}

// Entered directly, this leaves NaKlik as it was; through ReloadBack it is true, which delays the
// shell.
void gizmo::ReloadBackReflect() {
  world().log().normal("ReloadBackReflect!");
  const bool chambered = state<gizmo>().OnceReloaded;
  if (chambered) {
    keep_showing("rel_part_back");
    world().log().normal("OnceReloaded JE " + flag_text(chambered));
    play_once(Gun_Reload_Fwd);
  } else {
    keep_showing("rel_part_fwd");
    play_once(Gun_Reload_Back);
    world().log().normal("   Gun_Reload_Back    2");
  }
  world().log().normal("Ova anim radi RR");
  auto& tilt = state<shakeRotate>();
  tilt.rotate = 0.88f;
  tilt.rotateFloat = 0.016f;
  // pucao limits ejection to a stroke that follows a shot; the routine clears it once the shell is
  // out.
  if (sniper && state<mguntrigger>().pucao) start_routine("CaureAnim");
  if (pistol) cockHammer();
}

// Does nothing if the hammer is already cocked or the trigger has no Oroz set, so repeated back
// strokes send orozBack once per cocking. zadnjiMetak must still hold its value here, since it
// decides whether the trigger gets triggerDoPola; the forward stroke clears it later.
void gizmo::cockHammer() {
  auto& hammer = state<orozS>();
  if (hammer.cocked) return;
  eng::Object* trigger_object = find(part::trigger);
  auto* trigger = trigger_object ? trigger_object->get<mguntrigger>() : nullptr;
  if (!trigger || !trigger->Oroz) return;
  world().send_message(find(part::hammer), "orozBack");
  hammer.cocked = true;
  if (!state<mguntrigger>().zadnjiMetak) world().send_message(trigger_object, "triggerDoPola");
}

void gizmo::ReloadFwd() {
  NaKlik = false;
  ReloadFwdReflect();
}

// NoAnimOnMouseUp skips only the pose, the sound, the haptics message and the bolt. The tilt
// reset, the clearing of zadnjiMetak and the panel move happen either way.
void gizmo::ReloadFwdReflect() {
  world().log().normal("ReloadFwdReflect!");
  if (eng::Animator* a = repetA.get()) a->set_enabled(true);
  if (NoAnimOnMouseUp) {
    world().log().normal("OnceReloaded  JE   !!!" + flag_text(state<gizmo>().OnceReloaded));
  } else {
    world().log().normal("!NoAnimOnMouseUp");
    keep_showing("rel_part_fwd");
    play_once(Gun_Reload_Fwd);
    world().log().normal("   POZVAN ZVUK         0   !!!!");
    world().send_message(find(part::magazine), "HapticsOn", 86);
    world().log().normal("HapticsOn  JE     0   !!!");
    if (sniper) start_routine("SpustiRucku");
  }
  auto& tilt = state<shakeRotate>();
  tilt.rotateFloat = 0.055f;
  tilt.rotate = 0;
  state<mguntrigger>().zadnjiMetak = false;
  if (pomeriPanel)
    if (eng::Object* part = objToMove.object()) part->set_local_position({});
}

// [SECTION] shells, rounds, sounds

eng::Routine gizmo::run_CaureAnim() {
  if (NaKlik) co_await eng::seconds(0.17f);
  co_await eng::seconds(0.02f);
  if (auto* sprite = world().find_component<eng::SpriteRenderer>(part::shell)) sprite->set_visible(false);
  SmokeCAnim();
  co_await eng::seconds(0.1f);
  state<mguntrigger>().pucao = false;
  co_await eng::seconds(0.75f);
  play_once_at(0.5f, Shell_Fall);
}

void gizmo::SmokeCAnim() {
  if (eng::ParticleSystem* smoke = SmokeC.get()) smoke->emit(15);
}

eng::Routine gizmo::run_MeciAnim() {
  if (Transp) state<mguntrigger>().gasiti = true;
  co_await eng::seconds(0.01f);
  // The round count affects only this log line; the chamber flag is not changed here.
  if (state<bulletsNo>().Bullets == 0) world().log().normal("!!!  OVDE JE PROMENJEN\tOnceReloaded  !!!");
  co_await eng::seconds(0.05f);
}

eng::Routine gizmo::run_Bullets_Fall() {
  co_await eng::seconds(0.7f);
  play_once_at(0.5f, Bull_Fall);
}

eng::Routine gizmo::run_MetakCevRot() {
  // The bolt turns down only when the handle's local x is at or above its rest value, and then
  // after the frame has ended.
  if (sniper && object().local_position().x >= XlockMin) {
    co_await eng::end_of_frame();
    turn_bolt_handle_down();
  }
  if (!NoAnimOnMouseUp) play_once_at(1, Gun_Reload_Fwd);
  co_await eng::seconds(0.1f);
  world().send_message(find(part::magazine), "HapticsOn", 86);
  co_await eng::seconds(0.3f);
  co_await eng::seconds(0.3f);
}

eng::Routine gizmo::run_SpustiRucku() {
  co_await eng::seconds(0.12f);
  turn_bolt_handle_down();
  world().log().normal("\tsniper  rel_part_back2   ");
}

// Both objects are placed in turn, because moving the holder alone would keep any offset its first
// child has from it. A missing holder or child is skipped.
eng::Routine gizmo::run_VratiMasterParent() {
  co_await eng::seconds(0.05f);
  eng::Object* holder = find("MasterParent");
  if (!holder) co_return;
  holder->set_position({0, 0, -3});
  if (eng::Object* gun = holder->child(0)) gun->set_position({0, 0, -3});
}

void gizmo::ZvukRepetira() { play_once_at(0.5f, Gun_Reload_Fwd); }

// [SECTION] small steps

void gizmo::show(const char* name) {
  if (eng::Animator* a = repetA.get()) a->play(name);
}

void gizmo::keep_showing(const char* name) {
  eng::Animator* a = repetA.get();
  if (a && !a->is_in_state(name)) a->play(name);
}

void gizmo::play_once(const eng::SoundRef& clip) { parts::play_once(aud.get(), clip); }

void gizmo::play_once_at(float volume, const eng::SoundRef& clip) {
  eng::SoundSource* player = aud.get();
  if (!player) return;
  // The volume stays on the source, so after a fall sound at 0.5 the next plain play_once is also
  // at 0.5, until another call here changes it.
  player->volume = volume;
  parts::play_once(player, clip);
}

void gizmo::turn_bolt_handle_down() {
  if (eng::Animation* bolt = relAnim.get()) bolt->play_from("ruckaGore", 1, -1, true);
  play_once(SniperHandle);
}

}  // namespace game
