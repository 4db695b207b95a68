/*
 * Shared groundwork for triggers: it paces shots, notices when the firing finger lifts, and plays
 * the clips, sounds, particles and round count of a shot. find_players fills the player references
 * that the play functions use; a reference that is still empty makes them do nothing.
 */
#include "game/core/trigger_common.hpp"

#include <exception>
#include <string>

#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/part_names.hpp"

namespace game {

void play_clip_from(eng::Animation* player, std::string_view clip, float normalized_time, float speed, bool fade) {
  if (player) player->play_from(clip, normalized_time, speed, fade);
}

// Fills only the references still empty, so ones already set are kept and repeated calls are
// harmless.
void ShotEffects::find(const eng::Component& by) {
  if (!shells) shells = by.find("Caure");
  if (!rounds) rounds = by.find("Meci");
  if (!smoke) smoke = by.find("Smoke");
  if (!shell_in_port) shell_in_port = by.find("Caura");
}

void ShotEffects::hide_shell() const {
  eng::Object* shell = shell_in_port.object();
  if (auto* sprite = shell ? shell->get<eng::SpriteRenderer>() : nullptr) sprite->set_visible(false);
}

// Watches the finger recorded by fire_step, so a release is noticed even when it happens away from
// the trigger.
void trigger_common::on_frame() {
  if (held_here_ && !world().input().finger_down(finger_)) on_pointer_up();
}

bool trigger_common::fire_step(float rate) {
  if (!world().input().pointer_held()) return false;
  const double now = world().time().game;
  if (now <= next_fire_) return false;
  // Counting from now, not from the previous due time, means a slow frame is never followed by
  // catch-up shots. At rate 0.12, a shot at 2.00 lets the next through on the first frame later
  // than 2.12.
  next_fire_ = now + rate;
  held_here_ = true;
  finger_ = world().input().pointer_id();
  return true;
}

void trigger_common::find_players() {
  if (!bta) bta.set(find("MasterParent"));
  anim.set(&object());
  aud.set(&object());
}

void trigger_common::play_sound(const eng::SoundRef& clip) {
  if (auto* player = aud.get(); player && clip) player->play_one_shot(clip);
}

void trigger_common::play_trigger(std::string_view clip) {
  if (auto* player = anim.get()) player->play(clip);
}

// An effect with a sound of its own (the hiss of the smoking barrel) is heard as it is seen.
void trigger_common::play_particles(std::string_view child) {
  // The search starts at the parent because the effects hang beside the trigger, not under it.
  eng::Object* parent = object().parent();
  eng::Object* o = parent ? parent->find_child(child) : nullptr;
  if (!o) return;
  if (auto* effect = o->get<eng::ParticleSystem>()) effect->play();
  if (auto* sound = o->get<eng::SoundSource>(); sound && sound->clip) sound->play();
}

void trigger_common::emit(const eng::Ref<eng::ParticleSystem>& emitter, int count) {
  if (auto* e = emitter.get()) e->emit(count);
}

// Starting at time 0 makes a shot fired during the previous recoil kick from the beginning again.
void trigger_common::play_recoil(std::string_view clip, float speed, bool fade) {
  play_clip_from(bta.get(), clip, 0, speed, fade);
}

void trigger_common::shot_feedback() {
  try {
    _initScript_globalVar::a_PucajnEfekti(world());
  } catch (const std::exception& e) {
    // The device feedback is a nicety; the shot itself goes on.
    world().log().warning(std::string("shot feedback failed: ") + e.what());
  }
}

void trigger_common::count_off() {
  if (auto* counter = world().find_component<bulletsNo>(part::round_counter)) counter->dec_bulets();
}

}  // namespace game
