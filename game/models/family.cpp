/*
 * Gathers pointers to one model's class-wide flags, round count and trigger fields into a State,
 * so that code common to the models can work on whichever it is given. state_of picks the classes
 * by Model and parts fills the pointers they have in common; hammer, panel and slide stop are
 * added where a model has them and stay null elsewhere. A State owns nothing: writes through it
 * reach the world's own fields, and it must not outlive them.
 */
#include "game/models/family.hpp"

#include "engine/world.hpp"
#include "game/controls/SlideRelease.hpp"
#include "game/controls/bulletSS.hpp"
#include "game/controls/clip_script.hpp"
#include "game/core/main_init.hpp"
#include "game/models/M4A1_bullets.hpp"
#include "game/models/M4A1_clip_script.hpp"
#include "game/models/M4A1_lock.hpp"
#include "game/models/M4A1_panel_open_closed.hpp"
#include "game/models/M4A1_reload_script.hpp"
#include "game/models/M4A1_trigger.hpp"
#include "game/models/ak47_bullets.hpp"
#include "game/models/ak_clip_button.hpp"
#include "game/models/ak_lock.hpp"
#include "game/models/ak_reload_script.hpp"
#include "game/models/ak_trigger.hpp"
#include "game/models/clip_toggle.hpp"
#include "game/models/de_back_trigger.hpp"
#include "game/models/de_bullets.hpp"
#include "game/models/de_clip_script.hpp"
#include "game/models/de_lock_script.hpp"
#include "game/models/de_reload_script.hpp"
#include "game/models/de_trigger_script.hpp"
#include "game/models/lock_script.hpp"
#include "game/models/p250_back_trigger.hpp"
#include "game/models/p250_bullets.hpp"
#include "game/models/p250_clip_script.hpp"
#include "game/models/p250_lock_script.hpp"
#include "game/models/p250_reload_script.hpp"
#include "game/models/p250_trigger.hpp"
#include "game/models/reload_script.hpp"
#include "game/models/st_back_trigger.hpp"
#include "game/models/st_clip_button.hpp"
#include "game/models/st_lock.hpp"
#include "game/models/st_reload_script.hpp"
#include "game/models/st_trigger.hpp"
#include "game/models/stechkin_bullets.hpp"
#include "game/models/trigger_script.hpp"

namespace game::family {

// Parts the model lacks are null and skipped. The list holds neither the trigger nor the panel, so
// a finger on those does not count here.
bool State::finger_down() const {
  for (const PartFlags* part : {lock, reload, clip, hammer})
    if (part && part->prstDole) return true;
  return slide_stop_finger && *slide_stop_finger;
}

namespace {

/// A model's parts as classes: lock, reload part, magazine part, trigger and counter.
template <class Lock, class Reload, class Clip, class Trigger, class Counter>
State parts(eng::World& w) {
  State s;
  s.lock = &w.state<Lock>();
  s.reload = &w.state<Reload>();
  s.clip = &w.state<Clip>();
  // Derived from s.clip, so it has to come after that line.
  s.magazine_in = &s.clip->clip;
  s.trigger = &w.state<Trigger>();
  // Counter may be an unrelated class, as bulletSS is, provided its shared state has Bullets and
  // max_bullets.
  s.rounds = &w.state<Counter>().Bullets;
  s.capacity = &w.state<Counter>().max_bullets;
  s.unlimited = &w.state<main_init>()._unlimitAmmo;
  return s;
}

}  // namespace

State state_of(eng::World& w, Model model) {
  State s;
  switch (model) {
    case Model::generic:
      // Here clip and magazine_in point into different classes: the finger flag stays with
      // clip_toggle.
      s = parts<lock_script, reload_script, clip_toggle, trigger_script, bulletSS>(w);
      // The generic member's magazine flag is the generic magazine's own.
      s.magazine_in = &w.state<clip_script>().clip;
      return s;
    case Model::ak:
      return parts<ak_lock, ak_reload_script, ak_clip_button, ak_trigger, ak47_bullets>(w);
    case Model::m4a1:
      s = parts<M4A1_lock, M4A1_reload_script, M4A1_clip_script, M4A1_trigger, M4A1_bullets>(w);
      s.panel = &w.state<M4A1_panel_open_closed>();
      return s;
    case Model::de:
      s = parts<de_lock_script, de_reload_script, de_clip_script, de_trigger_script, de_bullets>(w);
      s.hammer = &w.state<de_back_trigger>();
      return s;
    case Model::p250:
      s = parts<p250_lock_script, p250_reload_script, p250_clip_script, p250_trigger, p250_bullets>(w);
      s.hammer = &w.state<p250_back_trigger>();
      s.slide_stop_finger = &w.state<SlideRelease>().prstDole;
      return s;
    case Model::st:
      s = parts<st_lock, st_reload_script, st_clip_button, st_trigger, stechkin_bullets>(w);
      s.hammer = &w.state<st_back_trigger>();
      return s;
  }
  // Reached only by a value outside the enumerators, with each pointer null. A new model needs its
  // own case, because counter_frame and set_rounds use reload without testing it.
  return s;
}

}  // namespace game::family
