// The skeleton of the family's triggers: a finger held on the trigger fires at the model's rate in the modes its
// selector allows, each shot running the model's sequence from its row (trigger_rows.cpp). The six trigger
// classes of the family are members of it (trigger_script.hpp, ak_trigger.hpp, ...).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"
#include "game/models/family.hpp"
#include "game/models/script.hpp"

namespace game::family {

/// One model's trigger: its numbers, its gates and its sequences.
struct TriggerRow {
  float fire_rate = 0.12f;              ///< seconds between shots while held, unless the scene sets another
  std::array<const char*, 4> sounds{};  ///< the scene's names of the sound slots (shot, shell falling, click, ...)
  bool has_P = true;                    ///< the magazine times its advert by this trigger's shots
  bool finger_guards = false;           ///< a finger on another part of the gun keeps the trigger still
  bool press_after_shot = false;        ///< the press block runs at the end of the shot attempt
  bool one_shot_latch = false;          ///< one shot a press, latched inside the shot itself
  bool magazine_if_unlimited = false;   ///< with unlimited ammunition it fires only with a magazine in
  bool end_smoke_field = false;         ///< the scene chooses whether the magazine's end smokes
  std::uint32_t single = 0;             ///< selector positions (facts) that fire one shot a press
  std::uint32_t repeat = 0;             ///< selector positions that fire every fireRate while held
  Cond fire = always;                   ///< what a shot needs beyond safety off, a chambered round and rounds
  Steps activate{}, first_frame{}, prelude{}, press{}, shot{}, release{};
  std::vector<Named> routines{};
};

[[nodiscard]] const TriggerRow& trigger_row(Model model);

/// What a trigger instance keeps between frames.
struct TriggerHold {
  double nextFire = 0;
  bool opalio_cekaj = false;                 ///< a shot attempt is running
  bool opalio_single_ne_pucaj_vise = false;  ///< the one shot of this press is taken
  bool clicked = false;                      ///< the latched pistols' one shot is taken
  int bFired = 0;                            ///< shots since the last end-of-magazine smoke
  bool held_here = false;                    ///< this trigger has seen the press now under way
  int finger = 0;                            ///< the finger of that press
};

/// The hold, the shot attempt and the release, for any model.
void hold(Context& ctx, const TriggerRow& row, TriggerHold& h, float fire_rate);
void release(Context& ctx, const TriggerRow& row, TriggerHold& h);
void first_frame(Context& ctx, const TriggerRow& row, TriggerHold& h);

}  // namespace game::family

namespace game {

template <family::Model M>
class ModelTrigger : public eng::Component {
 public:
  using Shared = family::TriggerState;

  float fireRate = row().fire_rate;
  bool endSmoke = false;
  std::array<eng::SoundRef, 4> sounds;

  static void describe(eng::ClassTable<ModelTrigger>& t) {
    const family::TriggerRow& r = row();
    t.shared("pressed", &Shared::pressed);
    if (r.has_P) t.shared("P", &Shared::P);
    t.field("fireRate", &ModelTrigger::fireRate);
    if (r.end_smoke_field) t.field("endSmoke", &ModelTrigger::endSmoke);
    for (std::size_t i = 0; i < r.sounds.size(); ++i)
      if (r.sounds[i])
        t.template field_at<eng::SoundRef>(r.sounds[i], [i](ModelTrigger& c) -> eng::SoundRef& { return c.sounds[i]; });
    for (const family::Named& m : r.routines)
      t.routine_fn(m.name, [&m](ModelTrigger& c) { return family::run_routine(c.context(), &m.steps); });
  }

  void on_activate() override {
    hold_.clicked = hold_.opalio_cekaj = false;
    perform(row().activate);
  }
  void on_first_frame() override {
    family::Context ctx = context();
    family::first_frame(ctx, row(), hold_);
  }
  void on_pointer_over() override {
    family::Context ctx = context();
    family::hold(ctx, row(), hold_, fireRate);
  }
  void on_pointer_up() override {
    family::Context ctx = context();
    family::release(ctx, row(), hold_);
  }
  // The up event goes to the object the finger went down on; a finger that slid onto the trigger from elsewhere
  // fires it all the same, so its lift is caught here, or the press would never end.
  void on_frame() override {
    if (hold_.held_here && !world().input().finger_down(hold_.finger)) on_pointer_up();
  }
  // A gun put away mid-press starts its next press afresh.
  void on_deactivate() override {
    hold_.held_here = hold_.opalio_cekaj = hold_.opalio_single_ne_pucaj_vise = hold_.clicked = false;
    state<ModelTrigger>().pressed = false;
  }

 private:
  static const family::TriggerRow& row() { return family::trigger_row(M); }

  family::Context context() {
    return {.part = this,
            .model = M,
            .state = family::state_of(world(), M),
            .sounds = &sounds,
            .clicked = &hold_.clicked,
            .fired = &hold_.bFired,
            .end_smoke = endSmoke};
  }
  void perform(const family::Steps& steps) {
    family::Context ctx = context();
    family::execute(ctx, steps);
  }

  family::TriggerHold hold_;
};

}  // namespace game
