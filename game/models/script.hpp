// The steps a model's part runs when it is touched, sent a message or runs a timed routine, written as data in
// each model's table: play a clip, sound a sound, show a sprite, set a flag, take a round off, wait, and so on.
// Run by the family's skeletons (trigger, reload part, magazine, selector, hammer, reload panel).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "game/models/family.hpp"

namespace game::family {

// [SECTION] conditions

/// What a step may test about its model, read at the moment the step runs.
enum Fact : std::uint32_t {
  reloaded = 1u << 0,    ///< the handle or slide is held back
  chambered = 1u << 1,   ///< a round is chambered
  magazine = 1u << 2,    ///< the magazine is in
  rounds = 1u << 3,      ///< the count is above 0
  last_round = 1u << 4,  ///< the count is 1
  few = 1u << 5,         ///< the count is below 2
  unlimited = 1u << 6,   ///< unlimited ammunition
  locked = 1u << 7,      ///< the selector is safe
  panel = 1u << 8,       ///< the reload panel is open
  hammer = 1u << 9,      ///< the hammer is cocked
  end_smoke = 1u << 10,  ///< the trigger smokes at the end of a magazine
  at_semi = 1u << 11,    ///< the selector's positions
  at_auto = 1u << 12,
  at_round = 1u << 13,
  at_fire = 1u << 14,
  option = 1u << 15,  ///< the part's scene option (the P250 magazine's slower insertion)
};

/// Facts that must hold and facts that must not.
struct Cond {
  std::uint32_t need = 0, forbid = 0;
  friend constexpr Cond operator&(Cond a, Cond b) { return {a.need | b.need, a.forbid | b.forbid}; }
};
constexpr Cond is(std::uint32_t facts) { return {facts, 0}; }
constexpr Cond no(std::uint32_t facts) { return {0, facts}; }
inline constexpr Cond always{};

// [SECTION] steps

/// Flags a step sets or clears: the model's (through its State) or the running part's own.
enum class Flag { reloaded, chambered, magazine, hammer, panel, finger, clicked };
/// Selector positions.
enum class Pos { locked, semi, auto_, round, fire };

enum class Op {
  when,         ///< skip the next `n` steps unless `cond` holds
  stop,         ///< end the list if `cond` holds
  play,         ///< play clip `name` on `object`'s animation
  run,          ///< clip `name` from normalised time `a` at speed `b`, cross-faded when `fade`
  sound,        ///< sound slot `n` once on `object`'s sound player
  restart,      ///< sound slot `n` as `object`'s own clip at pitch `a` (0: as it is), restarting it
  pitch,        ///< set `object`'s sound pitch to `a`
  show,         ///< show or hide `object`'s sprite (`n` 1 or 0)
  show_rounds,  ///< show `object`'s sprite if the count is above 0, else hide it
  flash,        ///< play the particle system of `name` among the children of the part's parent
  emit,         ///< emit `n` particles from `object`
  smoke,        ///< if more than `n` shots since the last smoke: play "SmokeF" beside the part, count from 0
  feedback,     ///< the shot's device feedback, failures ignored
  shot_count,   ///< P + 1 and the shots since the last smoke + 1 (`n`: 1 for P, 2 for smoke, 3 for both)
  start,        ///< start the part's routine `name`
  send,         ///< send message `name` to `object`
  wait,         ///< in a routine: wait `a` seconds
  shake,        ///< the gun's tilt: rotateFloat `a`, rotate `b`
  set,          ///< set `flag` to `n`
  position,     ///< move the selector to `pos`: its flag true, the other positions false
  dec,          ///< one round off through the model's counter
  count,        ///< the count through the counter: `n` 0 → 0; 1 → 1; 2 → capacity (+1 over a left round)
  advert,       ///< if P reached `a` (× capacity when `fade`): log `name`, ask for the advert (through
                ///< `object` by message where set), P = 0
  spawn,        ///< copy template `name`; `object` is where; clip `text` + 1..5 on the copy (or, `fade`, on
                ///< `object` itself)
  tint,         ///< tint `object`'s sprite white at alpha `a`
  log,          ///< a debug line `name`
  clicks,       ///< the dry clicks: per reason the trigger cannot fire, clip `name` on the part and sound slot
                ///< `n` (`fade`: the closed reload panel is a reason too)
};

struct Step {
  Op op;
  const char* object = nullptr;  ///< a scene object by name; null: the part's own object
  const char* name = nullptr;
  float a = 0, b = 0;
  int n = 0;
  bool fade = false;
  Cond cond{};
  Flag flag = Flag::finger;
  Pos pos = Pos::locked;
  const char* text = nullptr;
};
using Steps = std::vector<Step>;

// Builders, so that a table reads as the steps do.
Steps when(Cond c, Steps body);
Step stop(Cond c = always);
Step play(const char* object, const char* clip);
Step run(const char* object, const char* clip, float from, float speed, bool fade = true);
Step sound(const char* object, int slot);
Step restart(const char* object, int slot, float pitch = 0);
Step pitch(const char* object, float value);
Step show(const char* object, bool shown = true);
Step hide(const char* object);
Step show_rounds(const char* object);
Step flash(const char* child);
Step emit(const char* object, int count);
Step smoke(int more_than);
Step feedback();
Step count_shot(bool p, bool fired);
Step start(const char* routine);
Step send(const char* object, const char* message);
Step wait(float seconds);
Step shake(float rotate_float, float rotate);
Step set(Flag flag, bool value = true);
Step clear(Flag flag);
Step position(Pos pos);
Step dec();
Step count(int how);
Step advert(float threshold, bool per_capacity, const char* log_line = nullptr, const char* via = nullptr);
Step spawn(const char* prefab, const char* where, const char* clip_prefix, bool on_where);
Step tint(const char* object, float alpha);
Step log(const char* line);
Step clicks(const char* clip, int slot, bool panel_counts = false);
/// A list of lists, flattened in order.
Steps steps(std::initializer_list<Steps> parts);

/// A named list: a message handler or a timed routine of a part.
struct Named {
  const char* name;
  Steps steps;
};

// [SECTION] running

/// What the steps act on: the part, its model and the part's own fields.
struct Context {
  eng::Component* part = nullptr;
  Model model = Model::generic;
  State state;
  const std::array<eng::SoundRef, 4>* sounds = nullptr;
  bool* finger = nullptr;   ///< the part's own finger flag
  bool* clicked = nullptr;  ///< a trigger's one-shot latch
  int* fired = nullptr;     ///< a trigger's shots since the last smoke
  bool end_smoke = false;
  bool option = false;

  /// The facts that hold now.
  [[nodiscard]] std::uint32_t facts() const;
  [[nodiscard]] bool holds(Cond c) const;
};

/// Runs the steps up to the end (waits are passed over).
void execute(Context& ctx, const Steps& steps);
/// Runs the steps as a timed routine.
eng::Routine run_routine(Context ctx, const Steps* steps);

}  // namespace game::family
