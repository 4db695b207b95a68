// The family's triggers, one row a model: rate, sounds, gates and the steps of the press, the shot, the release
// and the timed routines. Objects are the gun's scene objects by name; null is the trigger itself.
#include <array>

#include "game/models/model_part_names.hpp"

#include "game/models/model_trigger.hpp"

namespace game::family {

namespace mp = model_part;

namespace {

// Sound slots of every trigger.
constexpr int kShot = 0, kShellFalls = 1, kClick = 2, kSlideForward = 3;

/// The shell landing on the floor a while after the shot.
Named shells(float delay) { return {"Shells", {wait(delay), sound(nullptr, kShellFalls)}}; }

/// The whole gun kicks back, holds, and comes back.
Named recoil(const char* clip, float out, float hold, float back) {
  // One clip serves both ways: the first run starts at 0 with the positive speed out, the second
  // at 1 with back, which each row gives as a negative number, so the kick is played in reverse.
  // In ak, 2.3 out and -1 back make the return less than half as fast as the kick.
  return {"WaitAnim", {run(mp::recoil_root, clip, 0, out, false), wait(hold), run(mp::recoil_root, clip, 1, back, false)}};
}

/// The slide of a pistol runs forward after the shot unless the magazine is empty, with its sound a moment later.
Steps slide_home(const char* slide, const char* sound_message) {
  // The test stands first because it guards all the steps after it. Both callers wait before these
  // steps (0.03 s in p250, 0.022 s in st), so the shot's dec() has run by then: after the last
  // round the count is 0, no message goes out and the slide stays back.
  return {stop(no(rounds)), send(slide, "rel_part_fwd"), wait(0.05f), send(slide, sound_message)};
}

/// The shell appears in the ejection port and flies out.
Steps eject(float after, bool dummy) {
  // The dummy flag must agree with the row's shot. generic, ak and st show mp::dummy_shell there
  // and pass true, so the still shell disappears just as the flying one is emitted; m4a1 does not
  // show it and passes false.
  Steps s{wait(after)};
  if (dummy) s.push_back(hide(mp::dummy_shell));
  s.push_back(emit(mp::shells, 1));
  return s;
}

// Gate of the three rows that give no .single: m4a1, de and p250. A change here reaches all three
// guns at once.
constexpr std::uint32_t kTwoPosition = locked | at_fire;

// Each row goes to its model's own index, so the blocks may stand in any order, but inside a block
// the named fields must follow TriggerRow's declaration order or the code does not compile. Fields
// left out take their defaults. A name in start() must equal one in the row's .routines. Every
// shot ends with dec(), so its last_round tests judge the count before this round is taken off; an
// earlier dec() would shift them by one.
std::array<TriggerRow, kModels> make_rows() {
  std::array<TriggerRow, kModels> rows;
  // A shot each 0.12 s is 60 / 0.12 = 500 rounds a minute. The shot hides mp::rifle_round and the
  // release shows it only while rounds are left, so it stays hidden after the last one. The
  // slide's clip starts from 0 at speed 5, then WaitShells runs it from 1 at -1.5 after 0.032 s, a
  // slower return.
  rows[static_cast<int>(Model::generic)] = {
      .fire_rate = 0.12f, .sounds = {"GunShot", "Shells_falls", "Locked"},
      .single = at_semi | at_round, .repeat = at_auto,
      .activate = {hide(mp::dummy_shell)},
      .press = {run(nullptr, "trigger_back", 0, 3), clicks(nullptr, kClick)},
      .shot = steps({{play(nullptr, "trigger_back"), count_shot(false, true), flash(part::shot_effect)},
                     when(is(last_round), {smoke(22)}),
                     {feedback(), show(mp::dummy_shell), hide(mp::rifle_round), restart(nullptr, kShot, 1.4f), start("Shells"),
                      start("WaitShells"), start("WaitAnim"), run(mp::generic_slide, mp::generic_slide, 0, 5), dec()}}),
      .release = steps({when(is(rounds), {show(mp::rifle_round)}), {run(nullptr, "trigger_back", 1, -3)}}),
      .routines = {shells(1.3f), recoil("remington_recoil", 2.3f, 0.09f, -1),
                   {"WaitShells", steps({eject(0.032f, true), {run(mp::generic_slide, mp::generic_slide, 1, -1.5f)}})}},
  };
  // The fastest row: 60 / 0.1 = 600 rounds a minute. at_round belongs to .repeat here, while
  // generic and st have it in .single. The shot's hide and the release's show must name the same
  // object, mp::pistol_round, or the round would not come back.
  rows[static_cast<int>(Model::ak)] = {
      .fire_rate = 0.1f, .sounds = {"GunShot", "Shells_falls1", "Locked"},
      .finger_guards = true,
      .single = at_semi, .repeat = at_auto | at_round,
      .activate = {hide(mp::dummy_shell)},
      .press = {play(nullptr, "ak_trigger_pull_off"), sound(nullptr, kClick)},
      .shot = steps({{flash(part::shot_effect), feedback(), count_shot(true, true), hide(mp::pistol_round), show(mp::dummy_shell)},
                     when(is(last_round), {smoke(22)}),
                     {emit(mp::muzzle_smoke, 5), emit(part::chamber_smoke, 3), play(nullptr, "ak_trigger_pull_off"), sound(nullptr, kShot),
                      start("Shells"), start("WaitAnim"), start("WaitShells"),
                      run(mp::ak.reload, "ak_reload_part_back", 0, 4), dec()}}),
      .release = steps({when(is(rounds), {show(mp::pistol_round)}), {play(nullptr, "ak_trigger_pull_up")}}),
      .routines = {shells(0.8f), recoil("ak47_recoil_back", 2.3f, 0.1f, -1),
                   {"WaitShells",
                    steps({eject(0.032f, true), {run(mp::ak.reload, "ak_reload_part_back", 1, -1)}})}},
  };
  // The one row with a .fire gate, so its shot depends on the panel flag too. The shot itself
  // plays both bolt clips, which leaves WaitShells only the shell to throw, 0.022 s later.
  rows[static_cast<int>(Model::m4a1)] = {
      .fire_rate = 0.15f, .sounds = {"GunShot", "Shells_falls1", "Locked"},
      .press_after_shot = true,
      .repeat = kTwoPosition,
      .fire = is(panel),
      .prelude = {play(nullptr, "M4A1_trigger_back")},
      .press = {clicks("M4A1_trigger_back", kClick, true)},
      .shot = steps({{hide(mp::rifle_round), count_shot(false, true), flash(part::shot_effect), feedback(), count_shot(true, false)},
                     when(is(last_round), {smoke(22)}),
                     {play(nullptr, "M4A1_trigger_back"), restart(nullptr, kShot), start("Shells"),
                      play(mp::m4a1_bolt, "M4A1_reload_panel_back"),
                      play(mp::m4a1_bolt, "M4A1_reload_panel_fwd"), start("WaitAnim"), start("WaitShells"),
                      dec()}}),
      .release = steps({when(is(rounds), {show(mp::rifle_round)}), {play(nullptr, "M4A1_trigger_fwd")}}),
      .routines = {shells(1), recoil("M4A1_recoil_back", 2.1f, 0.1f, -1), {"WaitShells", eject(0.022f, false)}},
  };
  // Only this row names a fourth sound, the one kSlideForward stands for. WaitCaure starts the
  // shell at 0.02 s and reaches the slide sound at 0.02 + 0.095 = 0.115 s, after dec(), so the
  // last round makes no such sound. The last round's run of the slide follows the two plays
  // because it has to replace the forward movement.
  rows[static_cast<int>(Model::de)] = {
      .fire_rate = 0.25f, .sounds = {"GUN_FIRE", "Shells_falls", "Locked", "rel_fwd"},
      .one_shot_latch = true,
      .magazine_if_unlimited = true,
      .repeat = kTwoPosition,
      .first_frame = {pitch(nullptr, 0.95f)},
      .press = {play(nullptr, "de_trigger_back"), clicks("de_trigger_back", kClick)},
      .shot = steps({{flash(part::shot_effect), feedback(), set(Flag::clicked), count_shot(true, false),
                      play(nullptr, "de_trigger_back"), sound(nullptr, kShot), start("Shells"), start("WaitCaure"),
                      play(mp::de.reload, "de_reload_part_back"), play(mp::de.reload, "de_reload_part_fwd")},
                     // The last round leaves the slide open.
                     when(is(last_round), {hide(mp::pistol_round), run(mp::de.reload, "de_reload_part_back", 0, 4, false),
                                           set(Flag::reloaded)}),
                     {play(mp::de.hammer, "de_back_trigger_fwd"), play(mp::de.hammer, "de_back_trigger_back"),
                      set(Flag::hammer), start("WaitAnim"), dec()}}),
      .release = {play(nullptr, "de_trigger_fwd")},
      .routines = {shells(1.1f), recoil("desert_recoil_back", 6.5f, 0.06f, -2.2f),
                   {"WaitCaure", steps({{wait(0.02f), start(mp::shells), wait(0.095f)},
                                        when(is(rounds), {sound(nullptr, kSlideForward)})})},
                   {mp::shells, {spawn("Prefab/de_017_shell", mp::de_shell_start, "de_shell_anim_", false), wait(0.01f)}}},
  };
  // Slide and hammer are moved by messages to their own objects. The slide is sent home at 0.03 s
  // and sounds at 0.03 + 0.05 = 0.08 s. With unlimited rounds the last one still hides the round,
  // but the slide is not held and Flag::reloaded stays unset. As in de, one_shot_latch goes
  // together with set(Flag::clicked) in the shot.
  rows[static_cast<int>(Model::p250)] = {
      .fire_rate = 0.15f, .sounds = {"GUN_FIRE", "Shells_falls", "Locked"},
      .has_P = false,
      .finger_guards = true,
      .one_shot_latch = true,
      .end_smoke_field = true,
      .repeat = kTwoPosition,
      .press = {clicks(nullptr, kClick), run(nullptr, "p238_trigger_back", 0, 1)},
      .shot = steps({{flash(part::shot_effect), feedback(), sound(nullptr, kShot), set(Flag::clicked), start("Shells"),
                      start("WaitShells"), start("WaitAnim"), send(mp::p250.reload, "rel_part_backX4")},
                     // The last round leaves the slide back on its stop.
                     when(is(last_round), steps({{hide(mp::pistol_round)},
                                                 when(no(unlimited), {send(mp::p250.reload, "rel_part_backX4"),
                                                                      play(mp::p250_slide_stop, "Kocnica2Anim"),
                                                                      set(Flag::reloaded)})})),
                     when(is(end_smoke), steps({{count_shot(false, true)},
                                                when(is(last_round), {hide(mp::pistol_round), smoke(8)})})),
                     {send(mp::p250.hammer, "b_trig_fwd"), send(mp::p250.hammer, "b_trig_back"),
                      set(Flag::hammer), dec()}}),
      .release = {run(nullptr, "p238_trigger_back", 1, -1)},
      .routines = {shells(1.1f), recoil("p250_recoil1", 2.3f, 0.1f, -1),
                   {"WaitShells", steps({{wait(0.03f), start(mp::shells)}, slide_home(mp::p250.reload, "repetir_zvuk")})},
                   {mp::shells, {spawn("Prefab/ShellAnimHold", mp::shells, "p238_shell_anim_", true), wait(0.01f)}}},
  };
  // In automatic a magazine of 20 has 19 gaps of 0.15 s, so 2.85 s pass from first shot to last.
  // The shot sends the hammer forward and back and sets Flag::hammer, so the next press finds it
  // cocked, drops it and clears the flag. Flag::reloaded, set when the last round leaves the slide
  // back, prevents that drop.
  rows[static_cast<int>(Model::st)] = {
      .fire_rate = 0.15f, .sounds = {"GUN_FIRE", "Shells_falls1", "Locked"},
      .single = at_semi | at_round, .repeat = at_auto,
      .activate = {hide(mp::dummy_shell)},
      .prelude = {play(nullptr, "st_trigger_back")},
      // A press lets a cocked hammer fall, unless the slide is held open.
      .press = steps({when(is(hammer) & no(reloaded), {send(mp::st.hammer, "orozNapredX4"), clear(Flag::hammer)}),
                      {clicks("st_trigger_back", kClick)},
                      when(is(locked), {log("locked_sound")})}),
      .shot = steps({{flash(part::shot_effect), feedback(), count_shot(true, false), sound(nullptr, kShot), hide(mp::rifle_round),
                      show(mp::dummy_shell), play(nullptr, "st_trigger_back"), start("Shells"),
                      send(mp::st.reload, "rel_part_backX4")},
                     when(is(last_round) & no(unlimited), {send(mp::st.reload, "rel_part_backX4"),
                                                            set(Flag::reloaded)}),
                     {send(mp::st.hammer, "orozNapredX4"), send(mp::st.hammer, "orozNazad"),
                      set(Flag::hammer), start("WaitAnim"), start("WaitShells"), dec()}}),
      .release = steps({when(is(rounds | chambered), {show(mp::rifle_round)}), {play(nullptr, "st_trigger_fwd")}}),
      .routines = {shells(1), recoil("st_recoil_back", 2, 0.1f, -1),
                   {"WaitShells", steps({eject(0.022f, true), slide_home(mp::st.reload, "zvuk_repetira")})}},
  };
  return rows;
}

}  // namespace

const TriggerRow& trigger_row(Model model) {
  // Built on the first call and kept until the program ends, so a caller may hold on to the
  // reference. Being local to the function, it is also ready for static objects elsewhere that ask
  // for a row during start-up.
  static const std::array<TriggerRow, kModels> rows = make_rows();
  // The index is not checked, so model has to be a real model, below kModels.
  return rows[static_cast<int>(model)];
}

}  // namespace game::family
