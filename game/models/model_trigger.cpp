/*
 * Turns a finger held on a trigger into shots at the model's rate. Each hold call passes the
 * finger and rate guards, marks the trigger pressed, then lets the selector's position decide
 * whether a shot is attempted. TriggerHold carries what must last between calls; release clears
 * its one-shot marks, so a single-shot position gives one attempt until the finger lifts.
 */
#include "game/models/model_trigger.hpp"

#include "engine/world.hpp"

namespace game::family {

namespace {

void attempt_shot(Context& ctx, const TriggerRow& row, TriggerHold& h) {
  if (h.opalio_cekaj) return;
  h.opalio_cekaj = true;
  execute(ctx, row.prelude);
  // Read before the shot, whose steps can set clicked through the context.
  const bool latched = row.one_shot_latch && h.clicked;
  if (!latched && ctx.holds(no(locked) & is(chambered | rounds) & row.fire)) execute(ctx, row.shot);
  if (row.press_after_shot && !ctx.state.trigger->pressed) {
    ctx.state.trigger->pressed = true;
    execute(ctx, row.press);
  }
  h.opalio_cekaj = false;
}

}  // namespace

void hold(Context& ctx, const TriggerRow& row, TriggerHold& h, float fire_rate) {
  eng::World& world = ctx.part->world();
  if (row.finger_guards && ctx.state.finger_down()) return;
  if (!world.input().pointer_held()) return;
  const double now = world.time().game;
  if (now <= h.nextFire) return;
  // Moved on before the mode gate, so a refused attempt waits too: at a rate of 0.12, a call at
  // 10.00 holds off the next until after 10.12.
  h.nextFire = now + fire_rate;

  h.held_here = true;
  h.finger = world.input().pointer_id();
  if (!ctx.state.trigger->pressed && !row.press_after_shot) {
    ctx.state.trigger->pressed = true;
    execute(ctx, row.press);
  }

  // The fire-mode gate: one shot a press, a shot every fireRate, or none.
  if (row.magazine_if_unlimited && ctx.holds(is(unlimited) & no(magazine))) return;
  const std::uint32_t at = ctx.facts();
  if (at & row.single) {
    if (h.opalio_single_ne_pucaj_vise) return;
    h.opalio_single_ne_pucaj_vise = true;
    attempt_shot(ctx, row, h);
  } else if (at & row.repeat) {
    attempt_shot(ctx, row, h);
  }
}

void release(Context& ctx, const TriggerRow& row, TriggerHold& h) {
  execute(ctx, row.release);
  ctx.state.trigger->pressed = false;
  h.opalio_single_ne_pucaj_vise = h.clicked = h.held_here = false;
}

void first_frame(Context& ctx, const TriggerRow& row, TriggerHold& h) {
  h.opalio_cekaj = h.clicked = h.opalio_single_ne_pucaj_vise = false;
  h.bFired = 0;
  ctx.state.trigger->pressed = false;
  ctx.state.trigger->P = 0;
  execute(ctx, row.first_frame);
}

}  // namespace game::family
