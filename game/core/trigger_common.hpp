// What the gun's trigger components share: the held press and its fire-rate step, the trigger's own animation and
// sound players and the whole gun's, the shot's effects on the gun, the device feedback and the counter.
// The generic trigger, the gatling trigger and the pump trigger derive from it and keep their own fire rules.
#pragma once

#include <string_view>

#include "engine/animation.hpp"
#include "engine/component.hpp"
#include "engine/particle_system.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class trigger_common : public eng::Component {
 public:
  /// A finger that went down elsewhere and slid onto the trigger fires it all the same; its lift does not reach
  /// the trigger, so it is caught here and ends the press as a release would.
  void on_frame() override;

 protected:
  /// One step of a held press: false while the pointer is not held or the last step was less than `rate` ago;
  /// else the next step is due `rate` seconds from now and the press counts as this trigger's.
  [[nodiscard]] bool fire_step(float rate);
  /// The press under way is over (a release, or the gun put away).
  void end_press() { held_here_ = false; }

  /// The trigger's own players and the whole gun's ("MasterParent"); looked up again where missing.
  void find_players();
  void play_sound(const eng::SoundRef& clip);
  void play_trigger(std::string_view clip);
  /// Plays the particle system of a child of the trigger's parent (the gun's muzzle and smoke effects).
  void play_particles(std::string_view child);
  static void emit(const eng::Ref<eng::ParticleSystem>& emitter, int count);
  /// The whole gun's recoil clip from its start at `speed`; cross-faded when `fade`.
  void play_recoil(std::string_view clip, float speed, bool fade);
  /// The shot's device feedback (vibration, flash, rounds total); a failure of it leaves the shot alone.
  void shot_feedback();
  /// One round off the counter on "gui_bullets".
  void count_off();

  eng::Ref<eng::Animation> anim, bta;  ///< the trigger's animation player; the whole gun's
  eng::Ref<eng::SoundSource> aud;      ///< the trigger's sound player

 private:
  double next_fire_ = 0;
  bool held_here_ = false;
  int finger_ = 0;  // the finger of the press under way
};

/// The effect parts a gun's shot and stroke play, by their names in the template: the emitters of thrown shells
/// ("Caure"), of thrown live rounds ("Meci") and of the barrel's smoke ("Smoke"), and the shell drawn in the port
/// ("Caura"). While the gun is being copied the parts after a component are not active yet, so its first frame
/// calls `find` again, which looks only for those still missing.
struct ShotEffects {
  eng::Ref<eng::ParticleSystem> shells, rounds, smoke;
  eng::Ref<> shell_in_port;

  void find(const eng::Component& by);
  /// The shell drawn in the port goes from view (it is thrown out, or none is there yet).
  void hide_shell() const;
};

/// Plays `clip` on `player` from `normalized_time` at `speed`, cross-faded or not; nothing without a player.
void play_clip_from(eng::Animation* player, std::string_view clip, float normalized_time, float speed, bool fade);

}  // namespace game
