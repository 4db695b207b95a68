/*
 * Builds and runs the step lists that make up a model's behaviour. The builders turn arguments
 * into plain Step records; run_from walks a list, testing conditions against the live model state
 * and handing other steps to run_step. execute goes through a list in one call, while run_routine
 * suspends at each wait. The steps share the state reached through Context, so a flag set by one
 * step is seen by the conditions after it. Parts a model lacks are null there, and steps that need
 * them do nothing. Step keeps bare char pointers, so names given to the builders must outlive the
 * lists.
 */
#include "game/models/script.hpp"

#include <exception>
#include <string>

#include "engine/animation.hpp"
#include "engine/particle_system.hpp"
#include "engine/sound_source.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/main_init.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/models/model_part_names.hpp"

namespace game::family {

// [SECTION] builders

Steps when(Cond c, Steps body) {
  // The header step stores how many entries follow it, nested headers included, so a false outer
  // condition jumps over inner blocks whole. A body of three steps gives n = 3 and a list of four
  // entries.
  Steps out{{Op::when, nullptr, nullptr, 0, 0, static_cast<int>(body.size()), false, c}};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// With the default condition, which needs and forbids nothing, the stop is unconditional.
Step stop(Cond c) { return {.op = Op::stop, .cond = c}; }
Step play(const char* object, const char* clip) { return {.op = Op::play, .object = object, .name = clip}; }
Step run(const char* object, const char* clip, float from, float speed, bool fade) {
  return {.op = Op::run, .object = object, .name = clip, .a = from, .b = speed, .fade = fade};
}
Step sound(const char* object, int slot) { return {.op = Op::sound, .object = object, .n = slot}; }
Step restart(const char* object, int slot, float pitch) {
  return {.op = Op::restart, .object = object, .a = pitch, .n = slot};
}
Step pitch(const char* object, float value) { return {.op = Op::pitch, .object = object, .a = value}; }
Step show(const char* object, bool shown) { return {.op = Op::show, .object = object, .n = shown ? 1 : 0}; }
Step hide(const char* object) { return show(object, false); }
Step show_rounds(const char* object) { return {.op = Op::show_rounds, .object = object}; }
Step flash(const char* child) { return {.op = Op::flash, .name = child}; }
Step emit(const char* object, int count) { return {.op = Op::emit, .object = object, .n = count}; }
Step smoke(int more_than) { return {.op = Op::smoke, .n = more_than}; }
Step feedback() { return {.op = Op::feedback}; }
// Packs two independent choices into n: bit 0 for P, bit 1 for the smoke counter. Both true gives
// 1 | 2 = 3, and run_step tests the bits separately.
Step count_shot(bool p, bool fired) { return {.op = Op::shot_count, .n = (p ? 1 : 0) | (fired ? 2 : 0)}; }
Step start(const char* routine) { return {.op = Op::start, .name = routine}; }
Step send(const char* object, const char* message) { return {.op = Op::send, .object = object, .name = message}; }
Step wait(float seconds) { return {.op = Op::wait, .a = seconds}; }
Step shake(float rotate_float, float rotate) { return {.op = Op::shake, .a = rotate_float, .b = rotate}; }
Step set(Flag flag, bool value) { return {.op = Op::set, .n = value ? 1 : 0, .flag = flag}; }
Step clear(Flag flag) { return set(flag, false); }
Step position(Pos pos) { return {.op = Op::position, .pos = pos}; }
Step dec() { return {.op = Op::dec}; }
Step count(int how) { return {.op = Op::count, .n = how}; }
// Step has no field of its own for every option, so general ones are reused: here fade carries
// per_capacity and object the message target. spawn and clicks borrow fade in the same way.
Step advert(float threshold, bool per_capacity, const char* log_line, const char* via) {
  return {.op = Op::advert, .object = via, .name = log_line, .a = threshold, .fade = per_capacity};
}
Step spawn(const char* prefab, const char* where, const char* clip_prefix, bool on_where) {
  return {.op = Op::spawn, .object = where, .name = prefab, .fade = on_where, .text = clip_prefix};
}
Step tint(const char* object, float alpha) { return {.op = Op::tint, .object = object, .a = alpha}; }
Step log(const char* line) { return {.op = Op::log, .name = line}; }
Step clicks(const char* clip, int slot, bool panel_counts) {
  return {.op = Op::clicks, .name = clip, .n = slot, .fade = panel_counts};
}

// Joining lists is harmless to the when blocks inside them, because their skip counts are relative
// to the header and not absolute positions.
Steps steps(std::initializer_list<Steps> parts) {
  Steps out;
  for (const Steps& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// [SECTION] facts

std::uint32_t Context::facts() const {
  const Context& ctx = *this;
  const State& s = ctx.state;
  // A model without a round count reads as 0, so few holds for it while rounds and last_round do
  // not.
  const int count = s.rounds ? *s.rounds : 0;
  std::uint32_t f = 0;
  auto add = [&f](bool holds, std::uint32_t fact) {
    if (holds) f |= fact;
  };
  add(s.reload && s.reload->reloaded, reloaded);
  add(s.reload && s.reload->OnceReloaded, chambered);
  add(s.magazine_in && *s.magazine_in, magazine);
  add(count > 0, rounds);
  add(count == 1, last_round);
  add(count < 2, few);
  add(s.unlimited && *s.unlimited, unlimited);
  add(s.lock && s.lock->locked, locked);
  // The one fact that holds when its part is absent: a model with no reload panel counts as having
  // it open, so conditions on panel do not block it.
  add(!s.panel || s.panel->opened, panel);
  add(s.hammer && s.hammer->cocked, hammer);
  add(ctx.end_smoke, end_smoke);
  add(ctx.option, option);
  add(s.lock && s.lock->semi, at_semi);
  add(s.lock && s.lock->auto_, at_auto);
  add(s.lock && s.lock->round, at_round);
  add(s.lock && s.lock->fire, at_fire);
  return f;
}

// Facts are gathered afresh on each call, so no result goes stale between steps. With need =
// chambered | magazine (6) and forbid = locked (128), facts of 6 pass, while 134 fails on the
// forbidden bit.
bool Context::holds(Cond c) const {
  const std::uint32_t f = facts();
  return (f & c.need) == c.need && (f & c.forbid) == 0;
}

// [SECTION] one step

namespace {

// A null name means the part's own object; otherwise the component is looked up in the world by
// object name. The result may be null, so callers test it before use.
template <class C>
C* on(const Context& ctx, const char* object) {
  return object ? ctx.part->world().find_component<C>(object) : ctx.part->object().get<C>();
}

// Gives the address of the flag to write, or null if this model or part has no such flag, in which
// case the set step changes nothing.
bool* flag_of(Context& ctx, Flag flag) {
  State& s = ctx.state;
  switch (flag) {
    case Flag::reloaded: return s.reload ? &s.reload->reloaded : nullptr;
    case Flag::chambered: return s.reload ? &s.reload->OnceReloaded : nullptr;
    case Flag::magazine: return s.magazine_in;
    case Flag::hammer: return s.hammer ? &s.hammer->cocked : nullptr;
    case Flag::panel: return s.panel ? &s.panel->opened : nullptr;
    case Flag::finger: return ctx.finger;
    case Flag::clicked: return ctx.clicked;
  }
  return nullptr;
}

// Rewrites all five flags together, so exactly one position is true afterwards and the at_ facts
// cannot overlap.
void set_position(PartFlags& lock, Pos pos) {
  lock.locked = pos == Pos::locked;
  lock.semi = pos == Pos::semi;
  lock.auto_ = pos == Pos::auto_;
  lock.round = pos == Pos::round;
  lock.fire = pos == Pos::fire;
}

// The new count goes as a message to the model's counter object; nothing here writes through
// State's rounds pointer.
void send_count(Context& ctx, int value) {
  const CounterNames& names = counter_names(ctx.model);
  ctx.part->world().send_message(ctx.part->find(names.object), names.set, value);
}

void set_count(Context& ctx, int how) {
  const int count = ctx.state.rounds ? *ctx.state.rounds : 0;
  const int capacity = ctx.state.capacity ? *ctx.state.capacity : 0;
  // 0 and 1 are sent as literal counts; 2 asks for a refill based on the current count. With a
  // capacity of 30, a count of 0 sends 30 and 1 sends 31, while a count of 5 sends nothing.
  if (how < 2) return send_count(ctx, how);
  // A full magazine; a round left in the chamber comes on top of it.
  if (count == 0)
    send_count(ctx, capacity);
  else if (count == 1)
    send_count(ctx, capacity + 1);
}

void ask_for_advert(Context& ctx, const Step& step) {
  TriggerState* trigger = ctx.state.trigger;
  if (!trigger) return;
  // With fade set, the threshold scales with magazine size: a = 2 and a capacity of 30 need P to
  // reach 60. If the model has no capacity, a is used as it stands.
  const float threshold = step.fade && ctx.state.capacity ? step.a * static_cast<float>(*ctx.state.capacity) : step.a;
  if (static_cast<float>(trigger->P) < threshold) return;
  eng::World& world = ctx.part->world();
  if (step.name) world.log().normal(step.name);
  if (step.object)
    world.send_message(world.find(step.object), "SarzerReklama");
  else
    main_init::SarzerReklama(world);
  // Reached only once the threshold is met, so P keeps accumulating over the earlier calls and the
  // next advert needs the full amount again.
  trigger->P = 0;
}

void spawn_copy(Context& ctx, const Step& step) {
  eng::Object* where = ctx.part->find(step.object);
  if (!where) return;
  eng::World& world = ctx.part->world();
  // The copy becomes a sibling of the named object, at its position, and its local scale is then
  // set to 1 on each axis.
  eng::Object* copy = world.instantiate({step.name}, where->position(), {}, where->parent());
  if (!copy) return;
  copy->set_local_scale({1, 1, 1});
  // The prefix must not be null, since it is joined to a random number to form the clip name.
  const std::string clip = step.text + std::to_string(world.random_range(1, 6));
  eng::Object* player = step.fade ? where : copy;
  if (auto* anim = player->get<eng::Animation>()) anim->play(clip);
}

void dry_clicks(Context& ctx, const Step& step) {
  const State& s = ctx.state;
  const int count = s.rounds ? *s.rounds : 0;
  // Absent parts count differently: no reload state, magazine flag or round count is a reason to
  // click, but no selector or panel is not.
  const bool reasons[] = {!(s.reload && s.reload->OnceReloaded), s.lock && s.lock->locked,
                          !(s.magazine_in && *s.magazine_in), count == 0,
                          step.fade && s.panel && !s.panel->opened};
  auto* anim = on<eng::Animation>(ctx, nullptr);
  auto* player = on<eng::SoundSource>(ctx, nullptr);
  // Each reason that holds clicks separately. An empty magazine in place with nothing chambered
  // gives two: no chambered round and a count of 0.
  for (bool reason : reasons) {
    if (!reason) continue;
    if (step.name && anim) anim->play(step.name);
    if (player && (*ctx.sounds)[step.n]) player->play_one_shot((*ctx.sounds)[step.n]);
  }
}

void shot_feedback(eng::World& world) {
  try {
    _initScript_globalVar::a_PucajnEfekti(world);
  } catch (const std::exception& e) {
    // The device feedback is a nicety; the shot itself goes on.
    world.log().warning(std::string("shot feedback failed: ") + e.what());
  }
}

void run_step(Context& ctx, const Step& step) {
  eng::World& world = ctx.part->world();
  switch (step.op) {
    // These three change the position in the list, which only run_from holds, so there is nothing
    // to do for them here.
    case Op::when:
    case Op::stop:
    case Op::wait:
      return;  // handled by the list
    case Op::play:
      if (auto* anim = on<eng::Animation>(ctx, step.object)) anim->play(step.name);
      return;
    case Op::run:
      if (auto* anim = on<eng::Animation>(ctx, step.object)) anim->play_from(step.name, step.a, step.b, step.fade);
      return;
    case Op::sound:
      // The slot indexes the four-entry sounds array, so n must be 0 to 3. An empty slot is
      // skipped.
      if (auto* player = on<eng::SoundSource>(ctx, step.object); player && (*ctx.sounds)[step.n])
        player->play_one_shot((*ctx.sounds)[step.n]);
      return;
    case Op::restart:
      if (auto* player = on<eng::SoundSource>(ctx, step.object)) {
        // Unlike a one-shot, this replaces the player's own clip, and the pitch is set before
        // playback starts.
        player->clip = (*ctx.sounds)[step.n];
        if (step.a > 0) player->set_pitch(step.a);
        player->play();
      }
      return;
    case Op::pitch:
      if (auto* player = on<eng::SoundSource>(ctx, step.object)) player->set_pitch(step.a);
      return;
    case Op::show:
      if (auto* sprite = on<eng::SpriteRenderer>(ctx, step.object)) sprite->set_visible(step.n != 0);
      return;
    case Op::show_rounds:
      if (auto* sprite = on<eng::SpriteRenderer>(ctx, step.object))
        sprite->set_visible(ctx.state.rounds && *ctx.state.rounds > 0);
      return;
    case Op::flash: {
      // Looks among the children of the part's parent, so the effect is a sibling of the part;
      // with no parent or no such child nothing plays.
      eng::Object* parent = ctx.part->object().parent();
      eng::Object* child = parent ? parent->find_child(step.name) : nullptr;
      if (auto* effect = child ? child->get<eng::ParticleSystem>() : nullptr) effect->play();
      return;
    }
    case Op::emit:
      if (auto* effect = on<eng::ParticleSystem>(ctx, step.object)) effect->emit(step.n);
      return;
    case Op::smoke:
      // The comparison is strict: with n = 3, three shots do nothing and the fourth lets the smoke
      // play and resets the counter. A part without a shot counter never smokes.
      if (!ctx.fired || *ctx.fired <= step.n) return;
      run_step(ctx, flash(model_part::end_smoke));
      *ctx.fired = 0;
      return;
    case Op::feedback:
      return shot_feedback(world);
    case Op::shot_count:
      if ((step.n & 1) && ctx.state.trigger) ctx.state.trigger->P += 1;
      if ((step.n & 2) && ctx.fired) *ctx.fired += 1;
      return;
    case Op::start:
      return ctx.part->start_routine(step.name);
    case Op::send:
      return world.send_message(ctx.part->find(step.object), step.name);
    case Op::shake: {
      // The tilt lives in state shared through the world, so these values replace whatever was set
      // there before.
      auto& tilt = world.state<shakeRotate>();
      tilt.rotateFloat = step.a;
      tilt.rotate = step.b;
      return;
    }
    case Op::set:
      if (bool* flag = flag_of(ctx, step.flag)) *flag = step.n != 0;
      return;
    case Op::position:
      if (ctx.state.lock) set_position(*ctx.state.lock, step.pos);
      return;
    case Op::dec: {
      const CounterNames& names = counter_names(ctx.model);
      return world.send_message(ctx.part->find(names.object), names.dec);
    }
    case Op::count:
      return set_count(ctx, step.n);
    case Op::advert:
      return ask_for_advert(ctx, step);
    case Op::spawn:
      return spawn_copy(ctx, step);
    case Op::tint:
      if (auto* sprite = on<eng::SpriteRenderer>(ctx, step.object)) sprite->set_color({1, 1, 1, step.a});
      return;
    case Op::log:
      return world.log().normal(step.name);
    case Op::clicks:
      return dry_clicks(ctx, step);
  }
}

/// Runs from step `i` to the next wait (its index) or the end (the size of the list).
std::size_t run_from(Context& ctx, const Steps& list, std::size_t i) {
  for (; i < list.size(); ++i) {
    const Step& step = list[i];
    if (step.op == Op::wait) return i;
    // Lands on the last step of the body, and the loop's ++i then moves past it. A false when at
    // index 4 with n = 2 sets i to 6, and the run goes on at 7.
    if (step.op == Op::when && !ctx.holds(step.cond)) i += static_cast<std::size_t>(step.n);
    // Returning the list size is the end signal for both callers, so a stop inside a when block
    // ends the whole list and not just the block.
    if (step.op == Op::stop && ctx.holds(step.cond)) return list.size();
    run_step(ctx, step);
  }
  return list.size();
}

}  // namespace

void execute(Context& ctx, const Steps& steps) {
  // The work happens in the loop header: each wait index returned is stepped over at once, so the
  // steps after it run without delay.
  for (std::size_t i = run_from(ctx, steps, 0); i < steps.size(); i = run_from(ctx, steps, i + 1)) {
  }
}

// The context is taken by value so that it lives in the coroutine across waits. Its pointers still
// lead to the live state, so later conditions see changes made meanwhile. The list is only pointed
// to and must outlive the routine, as must the state.
eng::Routine run_routine(Context ctx, const Steps* steps) {
  // Resumes at the step after the wait. If that wait sits inside a when block, the rest of the
  // block runs without its condition being tested again.
  for (std::size_t i = run_from(ctx, *steps, 0); i < steps->size(); i = run_from(ctx, *steps, i + 1))
    co_await eng::seconds((*steps)[i].a);
}

}  // namespace game::family
