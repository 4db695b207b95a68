// The family's selectors, reload parts, magazines, hammers and reload panel, one row a model and role, each built
// from its role's pattern. Objects are the gun's scene objects by name; null is the part itself.
#include <array>

#include "game/models/model_part_names.hpp"
#include <map>
#include <utility>

#include "game/models/model_part.hpp"

namespace game::family {

namespace mp = model_part;

namespace {

// Indices into FlagNames. They must keep the order of kPartFlags, because describe pairs the name
// in slot i with flag i; a shifted index would bind a scene name to another flag without any
// error.
constexpr std::size_t kLocked = 0, kSemi = 1, kAuto = 2, kRound = 3, kFire = 4, kReloaded = 5, kChambered = 6,
                      kClip = 7, kCocked = 8, kOpened = 9, kFinger = 10;

// Fills the named slots and leaves the others null, which describe skips. For example {kLocked,
// kFire} fills slots 0 and 4, and the part exposes just those two flags.
FlagNames names(std::initializer_list<std::pair<std::size_t, const char*>> list) {
  FlagNames n{};
  for (const auto& [flag, name] : list) n[flag] = name;
  return n;
}

// [SECTION] selectors

/// The fact of a position.
std::uint32_t at(Pos pos) {
  switch (pos) {
    case Pos::locked: return locked;
    case Pos::semi: return at_semi;
    case Pos::auto_: return at_auto;
    case Pos::round: return at_round;
    case Pos::fire: return at_fire;
  }
  return 0;
}

/// One move of a lever: from a position to the next, with what the move plays.
struct Move {
  Pos from, to;
  Steps show;
};

/// The first move whose position holds is made; with no position set nothing moves.
Steps moves(std::initializer_list<Move> list) {
  Steps out;
  // The stop matters because position(to) makes the next move's condition true. Without it, one
  // touch on a lever at locked would run on through semi, auto and round and end at locked again.
  for (const Move& m : list) out = steps({out, when(is(at(m.from)), steps({{position(m.to)}, m.show, {stop()}}))});
  return out;
}

/// Four positions in a cycle: safe, the first firing position, the second, and the first again on the way back.
Steps cycle(const char* clip_object, Pos first, Pos second, std::array<const char*, 4> clips) {
  auto shown = [clip_object](const char* clip) { return Steps{play(clip_object, clip), sound(clip_object, 0)}; };
  // Round is a position of its own so that the lever knows which way it is going: from the first
  // position it moves on to the second, from round it moves back to safe. On the AK four touches
  // give auto, semi, round, locked. Clip i belongs to move i, so the clips must be listed in that
  // order.
  return moves({{Pos::locked, first, shown(clips[0])},
                {first, second, shown(clips[1])},
                {second, Pos::round, shown(clips[2])},
                {Pos::round, Pos::locked, shown(clips[3])}});
}

PartRow four_position(FlagNames n, const char* clip_object, Pos first, Pos second, std::array<const char*, 4> clips) {
  // The lever starts on safe, and it has to start somewhere, since no move matches while no
  // position is set. The moves sit on the release, which leaves the press free for a model that
  // marks its finger there.
  return {.shared = n, .sounds = {"cock"}, .first_frame = {position(Pos::locked)},
          .release = cycle(clip_object, first, second, clips)};
}

/// The M4A1's lever also opens the reload panel as the safety comes off, and closes it as it goes on.
Steps panel_shown(bool open, const char* clip) {
  // The two panel objects get opposite values, so one is shown while the other is hidden. The flag
  // is the same one the panel's own row toggles, so a tap on the panel and a move of the lever
  // stay in step. Sound slot 1 is the panel's, and the lever's row must list it second.
  return {play(mp::m4a1.lock, clip), set(Flag::panel, open), show(mp::m4a1_panel_shut, !open),
          show(mp::m4a1_panel_open, open), sound(mp::m4a1.lock, 0), sound(mp::m4a1_panel_shut, 1)};
}

// [SECTION] reload parts

// Sound slots of every reload part.
constexpr int kBack = 0, kForward = 1, kFalls = 2;

/// A kick of the gun: rotateFloat and rotate.
using Shake = std::pair<float, float>;
Step kick(Shake s) { return shake(s.first, s.second); }

/// A part's own clip run back and then forward.
std::pair<Steps, Steps> stroke(const char* clip, float speed = 1) {
  // One clip serves both ways: it starts at 0 with the given speed, then at 1 with the speed
  // negated, so the part ends where it began.
  return {{run(nullptr, clip, 0, speed)}, {run(nullptr, clip, 1, -speed)}};
}

/// The thrown-out round: shown in the port, then flying out, and the next one shown when one is chambered.
Steps eject_round(float after, const char* sprite) {
  // With after at 0.12 the round disappears from the port at 0.12 s and the next one can appear at
  // 0.22 s. The chamber is tested after both waits, so what counts is its state at that moment,
  // not at the pull.
  return steps({{wait(after), hide(sprite), emit(part::ejected_rounds, 1), wait(0.1f)}, when(is(chambered), {show_rounds(sprite)})});
}

/// The rifles' handle: a pull throws out a chambered round, else chambers one; the release runs it forward.
struct RifleReload {
  FlagNames names{};
  std::array<const char*, 4> sounds;
  std::pair<Steps, Steps> strokes;  ///< the handle going back and coming forward
  std::pair<Shake, Shake> shakes;   ///< the gun's kick as the handle is pulled and as it is let go
  const char* sprite;
  bool hide_on_release;
  float falls_after;
  Steps activate{}, first_frame{};
};

// With 30 rounds and one chambered, a pull leaves 29 and the release brings the handle home. With
// the chamber empty, the pull sets chambered and the count stays 30. Reloaded means that the
// handle is back: it keeps a second pull from acting and tells the release that there is a stroke
// to finish.
PartRow rifle(const RifleReload& r) {
  // Reloaded is set first and the branch ends in a stop, so an ejecting pull does not go on to the
  // chambering branch. WaitCaure and Bullets_Fall are started by name and must match the routines
  // listed in the row below.
  const Steps eject = steps({{set(Flag::reloaded)}, when(is(rounds), {show(r.sprite)}), {start("WaitCaure")}, r.strokes.first,
                             {sound(nullptr, kBack), start("Bullets_Fall"), dec(), stop()}});
  const Steps forward = steps({r.strokes.second, {sound(nullptr, kForward)}});
  // These steps run on every release, even when the handle is not back, so the finger flag is
  // cleared whatever the pull did. A round hidden here is shown again at the end if one is
  // chambered.
  Steps release{clear(Flag::finger), kick(r.shakes.second)};
  if (r.hide_on_release) release.push_back(hide(r.sprite));
  return {.shared = r.names,
          .sounds = r.sounds,
          .activate = r.activate,
          .first_frame = r.first_frame,
          .press = steps({{set(Flag::finger), kick(r.shakes.first)},
                          when(is(chambered) & no(reloaded), eject),
                          when(no(chambered | reloaded),
                               steps({r.strokes.first, {sound(nullptr, kBack), set(Flag::reloaded), set(Flag::chambered)}}))}),
          .release = steps({release,
                            when(is(reloaded), steps({forward, {clear(Flag::reloaded), set(Flag::chambered)}})),
                            // The handle runs forward once: the stroke above has already sounded it.
                            when(is(chambered), {show_rounds(r.sprite)})}),
          .routines = {{"WaitCaure", eject_round(0.12f, r.sprite)},
                       {"Bullets_Fall", {wait(r.falls_after), sound(nullptr, kFalls)}}}};
}

/// The pistols' slide: a pull throws out a chambered round (step 1), else goes back and chambers a round when a
/// magazine is in (step 2), and a slide held open by the last shot goes home at once onto a fresh magazine (step 3).
struct PistolReload {
  FlagNames names{};
  std::pair<Steps, Steps> strokes;  ///< the slide going back and coming forward
  Steps cock{};
  std::pair<Shake, Shake> shakes;  ///< the gun's kick as the slide is pulled and as it is let go
  const char* sprite;
  Steps press_first{}, release_first{}, step3_first{};
  bool sprite_by_count;  ///< the ejecting pull hides the round when it takes the last one
  Steps activate{}, first_frame{};
  std::vector<Named> messages{}, routines{};
};

// The three steps test flags that the earlier ones have just changed, so their order matters. With
// a round chambered and 15 on the count, step 1 leaves 14 and sets reloaded, which rules out step
// 2; the chamber is still marked full, which rules out step 3. If step 2 ran first, it would
// chamber a round and step 1 would throw it straight out.
PartRow pistol(const PistolReload& r) {
  // Chosen before the decrement in step 1, so the test for few sees the count with the ejected
  // round still on it.
  const Steps shown = r.sprite_by_count ? steps({when(is(few), {hide(r.sprite)}), when(no(few), {show(r.sprite)})})
                                        : Steps{show(r.sprite)};
  // The model's cock steps set the hammer flag themselves. That is why step 2 can include this
  // twice: the second time the hammer is already cocked and nothing is done.
  const Steps cock = when(no(hammer), r.cock);
  const Steps back = steps({r.strokes.first, {sound(nullptr, kBack)}});
  const Steps step1 = steps({{set(Flag::reloaded)}, shown, back, {start("WaitCaure"), dec(), start("Bullets")}, cock});
  // Without a magazine the slide goes back and the chamber stays empty, leaving reloaded set and
  // chambered clear. The test is for a magazine, not for rounds; the trigger asks for rounds
  // separately before it fires.
  const Steps step2 = steps({back, {set(Flag::reloaded)}, cock,
                             when(no(chambered) & is(magazine), steps({{set(Flag::chambered)}, back, cock}))});
  // Reached with the slide back, rounds on the count and an empty chamber. Clearing reloaded here
  // keeps the release that follows from running the slide forward a second time.
  const Steps step3 = steps({r.step3_first, r.strokes.second,
                             {sound(nullptr, kForward), clear(Flag::reloaded), set(Flag::chambered), show_rounds(r.sprite)}});
  std::vector<Named> routines = r.routines;
  // Step 1 starts both Bullets and WaitCaure. The first is the same for the pistols and is added
  // here; each model must supply the second in its own routines.
  routines.push_back({"Bullets", {wait(0.9f), sound(nullptr, kFalls)}});
  // The sound names are in the order of kBack, kForward and kFalls, the slots the steps play by
  // number.
  return {.shared = r.names,
          .sounds = {"Gun_Reload_Back", "Gun_Reload_Fwd", "Bullets_falls"},
          .activate = r.activate,
          .first_frame = r.first_frame,
          .press = steps({r.press_first, when(no(reloaded), {kick(r.shakes.first)}),
                          when(is(chambered | rounds), step1), when(no(reloaded), step2),
                          when(no(chambered) & is(rounds | reloaded), step3)}),
          .release = steps({r.release_first, {kick(r.shakes.second)},
                            when(is(reloaded), steps({r.strokes.second, {sound(nullptr, kForward), clear(Flag::reloaded)}})),
                            {show_rounds(r.sprite)}}),
          .messages = r.messages,
          .routines = routines};
}

/// The slide's messages from its trigger: back fast at a shot, forward after it, and the forward sound.
std::vector<Named> slide_messages(const char* clip, float back_speed, const char* sound_message) {
  // These messages move and sound the slide but change no flag, so whoever sends them must keep
  // reloaded and chambered right itself.
  return {{"rel_part_backX4", {run(nullptr, clip, 0, back_speed)}},
          {"rel_part_fwd", stroke(clip).second},
          {sound_message, {sound(nullptr, kForward)}}};
}

// [SECTION] magazines

// Sound slots of every magazine.
constexpr int kIn = 0, kOut = 1;

/// A touch takes the magazine out (the count keeps a chambered round) or puts a full one in.
struct Magazine {
  FlagNames names{};
  std::array<const char*, 4> sounds;
  const char* object;
  const char* out_clip;
  const char* in_clip;
  Steps out_sounds{}, in_sounds{};
  std::pair<float, float> out_shake;
  Steps advert{};  ///< the advert check as the magazine comes out
  Steps out_extra{};
};

// Taking the magazine out sets the count to 0 and then to 1 if a round is chambered, so a full gun
// with a loaded chamber can still fire once. The stop keeps the same touch from putting the
// magazine back, since the flag it tests has just been cleared. On the way in, the count is set at
// once while the Shake routine settles the gun afterwards.
Steps toggle(const Magazine& m) {
  return steps({when(is(magazine), steps({{clear(Flag::magazine), play(m.object, m.out_clip)}, m.out_sounds,
                                          {shake(m.out_shake.first, m.out_shake.second)}, m.advert, m.out_extra,
                                          {count(0)}, when(is(chambered), {count(1)}), {stop()}})),
                {set(Flag::magazine), play(m.object, m.in_clip)}, m.in_sounds, {start("Shake"), count(2)}});
}

/// The gun settles as the magazine clicks home.
Steps settle(float after, float kick, float kick_to, float back) {
  // The second shake comes 0.13 s after the first and returns the rotation to 0. With settle(0.05,
  // 0.09, -0.8, 0.09) the gun tips to -0.8 at 0.05 s and goes back at 0.18 s.
  return {wait(after), shake(kick, kick_to), wait(0.13f), shake(back, 0)};
}

// The settling steps become the routine named Shake, which toggle starts by that name. With
// on_release the magazine moves as the finger lifts instead of as it touches.
PartRow magazine_row(const Magazine& m, Steps settle_steps, bool on_release = false) {
  PartRow row{.shared = m.names, .sounds = m.sounds, .routines = {{"Shake", std::move(settle_steps)}}};
  (on_release ? row.release : row.press) = toggle(m);
  return row;
}

// [SECTION] hammers

/// A press on the hammer lets a cocked one down and cocks one that is down.
Steps toggle_hammer(const char* sounding, Steps fall, Steps cock) {
  // Without the stop, letting the hammer down would fall through to the cocking steps and raise it
  // again in the same touch. A null sounding object plays the sound on the hammer itself.
  return steps({when(is(hammer), steps({{clear(Flag::hammer)}, fall, {sound(sounding, 0), stop()}})),
                {set(Flag::hammer)}, cock, {sound(sounding, 0)}});
}

// [SECTION] the rows

std::map<std::pair<Role, Model>, PartRow> make_rows() {
  // Builds each row once, keyed by role and model. A pair that gets no row, such as a hammer for
  // the AK, is simply absent.
  std::map<std::pair<Role, Model>, PartRow> rows;
  // Selectors.
  rows[{Role::lock, Model::generic}] =
      four_position(names({{kLocked, "lock_locked"}, {kSemi, "lock_semi"}, {kAuto, "lock_auto"}, {kRound, "lock_round"}}),
                    mp::generic.lock, Pos::semi, Pos::auto_, {"locked_semi", "semi_auto", "auto_semi", "semi_locked"});
  {
    // This lever goes to automatic first and then to single shots, the reverse of the generic and
    // machine pistol levers, so the clips follow that order too.
    PartRow ak = four_position(
        names({{kLocked, "ak_locked"}, {kAuto, "ak_auto"}, {kSemi, "ak_semi"}, {kRound, "ak_round"}, {kFinger, "prstDole"}}),
        mp::ak.lock, Pos::auto_, Pos::semi,
        {"ak_mode_locked-auto", "ak_mode_auto-semi", "ak_mode_semi-auto", "ak_mode_auto-locked"});
    ak.first_frame.push_back(clear(Flag::finger));
    ak.press = {set(Flag::finger)};
    // The finger is cleared ahead of the moves because a move ends in a stop; a clear added after
    // them would not be reached when the lever moves, and the trigger would stay blocked.
    ak.release.insert(ak.release.begin(), clear(Flag::finger));
    rows[{Role::lock, Model::ak}] = std::move(ak);
  }
  // The clips and the sound are played on the slide, because this selector rides on it.
  rows[{Role::lock, Model::st}] =
      four_position(names({{kLocked, "st_locked"}, {kAuto, "st_auto"}, {kSemi, "st_semi"}, {kRound, "st_round"}}),
                    mp::st.reload, Pos::semi, Pos::auto_,
                    {"st_mode_locked-semi", "st_mode_semi-auto", "st_mode_auto-semi", "st_mode_semi-locked"});
  // Two positions are enough here: each release goes to the other one, and the panel follows the
  // lever.
  rows[{Role::lock, Model::m4a1}] = {
      .shared = names({{kLocked, "M4A1_locked"}, {kFire, "M4A1_fire"}}),
      .sounds = {"cock", "Panel_Open_Closed"},
      .first_frame = {position(Pos::locked)},
      .release = moves({{Pos::locked, Pos::fire, panel_shown(true, "M4A1_safe-fire")},
                        {Pos::fire, Pos::locked, panel_shown(false, "M4A1_fire-safe")}})};
  rows[{Role::lock, Model::de}] = {
      .shared = names({{kLocked, "de_locked"}, {kFire, "de_fire"}}),
      .sounds = {"Lock"},
      .first_frame = {position(Pos::locked)},
      .release = moves({{Pos::locked, Pos::fire, {play(mp::de.reload, "de_lock_off"), sound(mp::de.reload, 0)}},
                        {Pos::fire, Pos::locked, {play(mp::de.reload, "de_lock_on"), sound(mp::de.reload, 0)}}})};
  // This lever moves on the press, not on the release. The finger is marked before the moves,
  // which stop the sequence, and the release has nothing left to do but clear it. One clip is run
  // forwards for safety off and backwards for safety on.
  rows[{Role::lock, Model::p250}] = {
      .shared = names({{kLocked, "p250_locked"}, {kFire, "p250_fire"}, {kFinger, "prstDole"}}),
      .sounds = {"Lock"},
      .first_frame = {clear(Flag::finger), position(Pos::locked)},
      .press = steps({{set(Flag::finger)},
                      moves({{Pos::locked, Pos::fire, {run(nullptr, "p238_locked_off", 0, 1), sound(nullptr, 0)}},
                             {Pos::fire, Pos::locked, {run(nullptr, "p238_locked_off", 1, -1), sound(nullptr, 0)}}})}),
      .release = {clear(Flag::finger)}};

  // Reload parts.
  rows[{Role::reload, Model::generic}] = rifle(
      {.names = names({{kReloaded, "reloaded"}, {kChambered, "OnceReloaded"}, {kFinger, "prstDole"}}),
       .sounds = {"Gun_Reload_Back", "Gun_Reload_Fwd", "Bull_Fall"},
       .strokes = {{run(nullptr, "rel_part_back", 0, 2), run(mp::generic_slide, mp::generic_slide, 0, 2)},
                   {run(nullptr, "rel_part_back", 1, -2), run(mp::generic_slide, mp::generic_slide, 1, -2)}},
       .shakes = {{0.2f, 1.7f}, {0.12f, 0}},
       .sprite = mp::rifle_round,
       .hide_on_release = true,
       .falls_after = 0.8f,
       .activate = {hide(mp::rifle_round)},
       .first_frame = {clear(Flag::reloaded), clear(Flag::chambered), clear(Flag::finger), pitch(nullptr, 0.9f)}});
  // The chambered round stays visible while the handle runs forward, unlike on the generic rifle,
  // which hides it first.
  rows[{Role::reload, Model::ak}] = rifle(
      {.names = names({{kReloaded, "ak_reloaded"}, {kChambered, "ak_OnceReloaded"}, {kFinger, "prstDole"}}),
       .sounds = {"Gun_Reload_Back", "Gun_Reload_Fwd", "Bulls_Fall"},
       .strokes = stroke("ak_reload_part_back"),
       .shakes = {{0.09f, 1.1f}, {0.09f, 0}},
       .sprite = mp::pistol_round,
       .hide_on_release = false,
       .falls_after = 1,
       .first_frame = {clear(Flag::reloaded), clear(Flag::chambered), clear(Flag::finger)}});
  // Built by hand because its rules differ from rifle(). A pull with the handle already back
  // shakes the gun and stops. A round is thrown out when one is chambered, the panel is open and
  // there are rounds; with the panel shut the handle moves and the count stays. The chamber is
  // filled on the release, and needs both a magazine and rounds, while the pull alone never fills
  // it.
  rows[{Role::reload, Model::m4a1}] = {
      .shared = names({{kReloaded, "M4A1_reloaded"}, {kChambered, "M4A1_OnceReloaded"}}),
      .sounds = {"Gun_Reload_Back", "Gun_Reload_Fwd", "Bull_Fall"},
      .first_frame = {clear(Flag::reloaded), clear(Flag::chambered)},
      .press = steps({{shake(0.11f, 1.4f), stop(is(reloaded)), play(nullptr, "M4A1_reload_button_back"),
                       sound(nullptr, kBack), set(Flag::reloaded)},
                      when(is(chambered | panel | rounds), {show(mp::rifle_round), start("WaitCaure"), start("Bullets_Fall"), dec()})}),
      .release = steps({{shake(0.09f, 0), stop(no(reloaded)), play(nullptr, "M4A1_reload_button_fwd"),
                         sound(nullptr, kForward), clear(Flag::reloaded)},
                        // A loaded magazine feeds the chamber as the handle comes home (one stroke, one sound).
                        when(is(magazine | rounds), {set(Flag::chambered), show_rounds(mp::rifle_round)})}),
      .routines = {{"WaitCaure", {wait(0.12f), hide(mp::rifle_round), emit(part::ejected_rounds, 1), wait(0.1f)}},
                   {"Bullets_Fall", {wait(0.8f), sound(nullptr, kFalls)}}}};
  // The flying round is made in two stages: WaitCaure waits 0.06 s and then starts the routine
  // that spawns it. The hammer's clip is played directly here, where the other two pistols send
  // their hammer a message.
  rows[{Role::reload, Model::de}] = pistol(
      {.names = names({{kReloaded, "de_reloaded"}, {kChambered, "de_OnceReloaded"}}),
       .strokes = {{play(nullptr, "de_reload_part_back")}, {play(nullptr, "de_reload_part_fwd")}},
       .cock = {play(mp::de.hammer, "de_back_trigger_back"), set(Flag::hammer)},
       .shakes = {{0.11f, 2}, {0.14f, 0}}, .sprite = mp::pistol_round,
       .press_first = {pitch(nullptr, 1.2f)}, .release_first = {pitch(nullptr, 1.2f)},
       .sprite_by_count = true,
       .first_frame = {clear(Flag::reloaded)},
       .routines = {{"WaitCaure", {wait(0.06f), start(mp::shells)}},
                    {mp::shells, {spawn("Prefab/de_017_bullet", mp::de_round_start, "de_bullet_anim_", false), wait(0.01f)}}}});
  // The message to the hammer just runs its clip, so the hammer flag has to be set here beside it.
  // The slide stop's clip plays ahead of step 3, as the held slide is let go. The thrown round
  // leaves the port at 0.131 s and the next can show at 0.221 s.
  rows[{Role::reload, Model::p250}] = pistol(
      {.names = names({{kReloaded, "p250_reloaded"}, {kChambered, "p250_OnceReloaded"}, {kFinger, "prstDole"}}),
       .strokes = stroke("p238_reload_part_back"),
       .cock = {send(mp::p250.hammer, "b_trig_back"), set(Flag::hammer)},
       .shakes = {{0.1f, 2}, {0.09f, 0}}, .sprite = mp::pistol_round,
       .press_first = {set(Flag::finger)}, .release_first = {clear(Flag::finger)},
       .step3_first = {play(mp::p250_slide_stop, "Kocnica2AnimBack")},
       .sprite_by_count = false,
       .first_frame = {clear(Flag::reloaded), clear(Flag::chambered), clear(Flag::finger)},
       .messages = slide_messages("p238_reload_part_back", 4.5f, "repetir_zvuk"),
       .routines = {{"WaitCaure", steps({{wait(0.131f), hide(mp::pistol_round), start(mp::shells), wait(0.09f)},
                                         when(is(chambered), {show_rounds(mp::pistol_round)})})},
                    {mp::shells, {spawn("Prefab/AnimHold_Bullet_Rif", mp::p250_thrown_round, "p238_bullet_anim_", true), wait(0.01f)}}}});
  {
    // The two messages carry the full touch and release, flags included. ReloadBack therefore
    // marks a finger on the slide, and ReloadFwd should follow it to clear the mark.
    PartRow& p = rows[{Role::reload, Model::p250}];
    p.messages.push_back({"ReloadBack", p.press});
    p.messages.push_back({"ReloadFwd", p.release});
  }
  // The round is hidden as the slide is let go and shown again by the release's last step, so it
  // does not hang in the port during the stroke.
  rows[{Role::reload, Model::st}] = pistol(
      {.names = names({{kReloaded, "st_reloaded"}, {kChambered, "st_OnceReloaded"}}),
       .strokes = stroke("st_reload_part_back"),
       .cock = {send(mp::st.hammer, "orozNazad"), set(Flag::hammer)},
       .shakes = {{0.09f, 2}, {0.09f, 0}}, .sprite = mp::rifle_round,
       .release_first = {hide(mp::rifle_round)},
       .sprite_by_count = false,
       .activate = {hide(mp::rifle_round)},
       .first_frame = {clear(Flag::reloaded), clear(Flag::chambered)},
       .messages = slide_messages("st_reload_part_back", 4, "zvuk_repetira"),
       .routines = {{"WaitCaure", eject_round(0.095f, mp::rifle_round)}}});

  // Magazines.
  rows[{Role::clip, Model::generic}] = magazine_row(
      {.sounds = {"clip_in", "clip_out"}, .object = nullptr, .out_clip = "clip_down", .in_clip = "clip_up",
       .out_sounds = {sound(nullptr, kOut)}, .in_sounds = {sound(nullptr, kIn)}, .out_shake = {0.09f, 0.4f}},
      settle(0.05f, 0.09f, -0.8f, 0.09f));
  {
    const char* button = mp::ak.button;
    // No sound is given for the way in, because the settling steps play it: the magazine clicks
    // home 0.6 s after the touch, together with the kick, to match the slower clip.
    PartRow ak = magazine_row(
        {.names = names({{kClip, "ak_clip"}, {kFinger, "prstDole"}}),
         .sounds = {"clip_in", "clip_out"},
         .object = mp::ak.magazine,
         .out_clip = "ak_clip_down",
         .in_clip = "ak_clip_up",
         .out_sounds = {sound(mp::ak.magazine, kOut), sound(button, kOut), play(button, "ak_clip_button_pull_up")},
         .out_shake = {0.09f, -0.6f},
         .advert = {advert(120, false, "Reklame  ak trigger")}},
        {wait(0.6f), shake(0.09f, 1.2f), sound(mp::ak.magazine, kIn), wait(0.14f), shake(0.08f, 0)});
    // Put first because taking the magazine out ends in a stop, after which a finger mark would
    // not be reached.
    ak.press.insert(ak.press.begin(), set(Flag::finger));
    // The button's return clip plays when the touch has just taken the magazine out. After one
    // that put it in, the magazine flag is set and the button stays as it is.
    ak.release = steps({{clear(Flag::finger)}, when(no(magazine), {play(button, "ak_clip_button_pull_off")})});
    rows[{Role::clip, Model::ak}] = std::move(ak);
  }
  // Taking this magazine out also clears reloaded, so a handle that was back no longer counts as
  // pulled and its release stops early.
  rows[{Role::clip, Model::m4a1}] = magazine_row(
      {.names = names({{kClip, "M4A1_clip"}}), .sounds = {"ClipUp", "ClipDown"}, .object = mp::m4a1.magazine,
       .out_clip = "M4A1_clip_down", .in_clip = "M4A1_clip_up", .out_sounds = {sound(mp::m4a1.magazine, kOut)},
       .in_sounds = {sound(mp::m4a1.magazine, kIn)}, .out_shake = {0.09f, 0.4f},
       .advert = {advert(3, true)}, .out_extra = {clear(Flag::reloaded)}},
      settle(0.05f, 0.09f, -0.8f, 0.09f));
  // The final true moves the toggle to the release, so a touch on this magazine takes effect when
  // the finger lifts.
  rows[{Role::clip, Model::de}] = magazine_row(
      {.names = names({{kClip, "de_click"}}), .sounds = {"clip_in", "clip_out"}, .object = mp::de.magazine,
       .out_clip = "de_clip_down", .in_clip = "de_clip_up", .out_sounds = {sound(mp::de.magazine, kOut)},
       .in_sounds = {sound(mp::de.magazine, kIn)}, .out_shake = {0.12f, 0.5f},
       .advert = {advert(2, true, nullptr, mp::advert_host)}},
      settle(0.09f, 0.09f, -1.6f, 0.2f), true);
  {
    // With the option on, the gun settles after 0.8 s and the stop skips the second settle; with
    // it off, just the 0.05 s one runs.
    PartRow p = magazine_row(
        {.names = names({{kClip, "p250_click"}, {kFinger, "prstDole"}}), .sounds = {"clip_in", "clip_out"},
         .object = mp::p250.magazine, .out_clip = "p238_clip_down", .in_clip = "p238_clip_up",
         .out_sounds = {sound(mp::p250.magazine, kOut)}, .in_sounds = {sound(mp::p250.magazine, kIn)},
         .out_shake = {0.09f, 0.4f}},
        steps({when(is(option), steps({settle(0.8f, 0.11f, -1.3f, 0.15f), {stop()}})), settle(0.05f, 0.11f, -1.3f, 0.09f)}));
    p.option = "M1";
    // Copied before the finger and tint steps are added below, so the message moves the magazine
    // without marking a finger on it or darkening the button. Moving this line down would leave
    // the trigger blocked after the message.
    p.messages.push_back({"SarzerF", p.press});
    // The finger and the tint come before the toggle, whose way out stops the sequence. The
    // release undoes both.
    p.press = steps({{set(Flag::finger), tint(mp::p250.button, 0.8f)}, p.press});
    p.release = {clear(Flag::finger), tint(mp::p250.button, 1)};
    rows[{Role::clip, Model::p250}] = std::move(p);
  }
  rows[{Role::clip, Model::st}] = magazine_row(
      {.names = names({{kClip, "st_clip"}}), .sounds = {"clip_in", "clip_out"}, .object = mp::st.magazine,
       .out_clip = "st_clip_down", .in_clip = "st_clip_up",
       .out_sounds = {sound(mp::st.magazine, kOut), sound(mp::st.button, kOut)},
       .in_sounds = {sound(mp::st.magazine, kIn), sound(mp::st.button, kIn)}, .out_shake = {0.09f, 0.7f},
       .advert = {advert(3, true)}},
      settle(0.05f, 0.09f, -1.5f, 0.09f));

  // Hammers.
  rows[{Role::hammer, Model::de}] = {
      .shared = names({{kCocked, "de_trigger"}}),
      .sounds = {"GUN_COCK"},
      .first_frame = {clear(Flag::hammer)},
      .press = steps({{pitch(nullptr, 1.2f)},
                      toggle_hammer(nullptr, {play(nullptr, "de_back_trigger_fwd")}, {play(nullptr, "de_back_trigger_back")})})};
  // The finger is marked before the stop, so a touch refused by the open slide still counts as a
  // finger on the gun until it lifts. The two messages run the clip without changing the cocked
  // flag, which the sender must set or clear.
  rows[{Role::hammer, Model::p250}] = {
      .shared = names({{kCocked, "p250_trigger"}, {kFinger, "prstDole"}}),
      .sounds = {"GUN_COCK"},
      .first_frame = {clear(Flag::hammer), clear(Flag::finger)},
      // The hammer cannot be moved while the slide is held open.
      .press = steps({{set(Flag::finger), stop(is(reloaded))},
                      toggle_hammer(nullptr, {run(nullptr, "p238_back_trigger_back", 1, -1)},
                                    {run(nullptr, "p238_back_trigger_back", 0, 1)})}),
      .release = {clear(Flag::finger)},
      .messages = {{"b_trig_fwd", {run(nullptr, "p238_back_trigger_back", 1, -1)}},
                   {"b_trig_back", {run(nullptr, "p238_back_trigger_back", 0, 1)}}}};
  // As on the compact pistol, the messages leave the cocked flag to their sender. The X4 one runs
  // the same fall at four times the speed.
  rows[{Role::hammer, Model::st}] = {
      .shared = names({{kCocked, "st_trigger"}}),
      .sounds = {"GUN_COCK"},
      .first_frame = {clear(Flag::hammer)},
      .press = toggle_hammer(nullptr, {run(nullptr, "st_back_trigger_back", 1, -1, false)},
                             {run(nullptr, "st_back_trigger_back", 0, 1, false)}),
      .messages = {{"orozNazad", {run(nullptr, "st_back_trigger_back", 0, 1, false)}},
                   {"orozNapred", {run(nullptr, "st_back_trigger_back", 1, -1, false)}},
                   {"orozNapredX4", {run(nullptr, "st_back_trigger_back", 1, -4, false)}}}};

  // The M4A1's reload panel: a tap opens or closes it.
  rows[{Role::panel, Model::m4a1}] = {
      .shared = names({{kOpened, "M4A1_panel_opened"}}),
      .sounds = {"Panel_Open_Closed"},
      .first_frame = {clear(Flag::panel)},
      .release = steps({when(is(panel), {clear(Flag::panel), show(mp::m4a1_panel_shut), hide(mp::m4a1_panel_open),
                                         sound(mp::m4a1_panel_shut, 0), stop()}),
                        {set(Flag::panel), hide(mp::m4a1_panel_shut), show(mp::m4a1_panel_open),
                         sound(mp::m4a1_panel_shut, 0)}})};
  // The gun toolbar's LOCK, CLIP and RELOAD buttons.
  for (auto& [key, row] : rows) {
    if (key.first == Role::lock) row.toolbar = "LockState";
    if (key.first == Role::clip) row.toolbar = "SarzerFunkcijaNova";
    // This message runs the whole pull and release in one go, so the slide or handle does not stay
    // back. The other two run the press alone, and parts that act on release depend on the toolbar
    // passing its own release on.
    if (key.first == Role::reload) row.toolbar = "RepetiranjeOnButton", row.toolbar_releases = true;
  }
  return rows;
}

}  // namespace

// The table is built at the first call and must not change afterwards: describe keeps references
// to the messages and routines inside these rows. ModelPart uses the result without a null check,
// so each role and model pair that has a part class needs a row here.
const PartRow* part_row(Role role, Model model) {
  static const std::map<std::pair<Role, Model>, PartRow> rows = make_rows();
  auto it = rows.find({role, model});
  return it == rows.end() ? nullptr : &it->second;
}

}  // namespace game::family
