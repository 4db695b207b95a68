/*
 * Moves a selector lever between safe, semi and full, by a swipe on the lever or by the LockState
 * message. A swipe is sorted by direction and goes to the two-state rule or to the three-state
 * table; both end in the same small move methods, which play the clip, set the shared flags and
 * start a latch routine. The shared flags give the mode at once, while `done` follows 0.07 s later
 * and tells which moves are allowed. At rest `done` is set in semi and clear in safe and full.
 */
#include "game/controls/swipeHoriz.hpp"

#include <cmath>

#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/core/part_names.hpp"
#include "game/mechanisms/mirror.hpp"
#include "game/mechanisms/orozS.hpp"

namespace game {

namespace {

constexpr float kLatch = 0.07f;
constexpr int kHaptics = 86;

// The order is that of `matches` and of the first index of kTable, so the three must change
// together.
enum Direction { right, up, left, down };

}  // namespace

void swipeHoriz::describe(eng::ClassTable<swipeHoriz>& t) {
  // The member is auto_ because `auto` is a C++ keyword; the table keeps the plain name.
  t.shared("locked", &Shared::locked)
      .shared("auto", &Shared::auto_)
      .shared("fAutob", &Shared::fAutob)
      .shared("prstDole", &Shared::prstDole)
      .field("on", &swipeHoriz::on)
      .field("off", &swipeHoriz::off)
      .field("lockedsnd", &swipeHoriz::lockedsnd)
      .field("lockFree", &swipeHoriz::lockFree)
      .field("zoomLock", &swipeHoriz::zoomLock)
      .field("threeStates", &swipeHoriz::threeStates)
      .field("xm8", &swipeHoriz::xm8)
      .field("vertical", &swipeHoriz::vertical)
      .field("invert", &swipeHoriz::invert)
      .field("openPanel", &swipeHoriz::openPanel)
      .field("movePosOnZoom43", &swipeHoriz::movePosOnZoom43)
      .field("movePosOnZoom", &swipeHoriz::movePosOnZoom)
      .message("LockState", &swipeHoriz::LockState)
      .routine("DoneTrue", &swipeHoriz::DoneTrue)
      .routine("DoneFalse", &swipeHoriz::DoneFalse)
      .routine("PromeniPos", &swipeHoriz::PromeniPos);
}

// [SECTION] lifecycle

void swipeHoriz::on_activate() {
  take_lever(part::selector);
  // A vertical lever keeps the `invert` it was loaded with; for a horizontal one the mirror
  // setting decides.
  if (!vertical) invert = !state<mirror>().mirorBool;
}

void swipeHoriz::on_first_frame() {
  auto& s = state<swipeHoriz>();
  // With lockFree set, auto_ and fAutob are both true, which mode() reads as semi because it tests
  // auto_ first; otherwise the lever starts in safe.
  s.locked = !lockFree;
  s.auto_ = lockFree;
  s.fAutob = lockFree;
  s.prstDole = false;
  // A lever that starts off safe rests where a move off safe leaves it, so that the first swipe toward safe
  // engages the safety (with `done` clear it was refused, and only a trip through full and semi got there).
  done = lockFree;
  OnClick = false;
}

// [SECTION] pointer

void swipeHoriz::on_pointer_down() {
  if (OnClick) LockState();
  finger_down();
}

void swipeHoriz::on_pointer_up() {
  finger_up();
  // LockState() sets OnClick, so the release that ends a tap is not read as a swipe too.
  if (!OnClick) evaluate_swipe();
  OnClick = false;
}

void swipeHoriz::evaluate_swipe() {
  if (!anim || !aud) return;
  // The mirror setting may have changed since the lever became active; the directions follow what is shown.
  if (!vertical) invert = !state<mirror>().mirorBool;
  const eng::Vec2 v = currentSwipe;
  // The comparisons with zero are strict, so a press without movement, which leaves a zero swipe,
  // matches no direction.
  const bool matches[] = {
      v.x > 0 && v.y > -0.5f && v.y < 0.5f,
      v.y > 0 && v.x > -0.88f && v.x < 0.88f,
      v.x < 0 && v.y > -0.5f && v.y < 0.5f,
      v.y < 0 && v.x > -0.88f && v.x < 0.88f,
  };
  for (int direction : {right, up, left, down}) {
    if (!matches[direction]) continue;
    if (direction == right) world().log().normal("SWIPE_RIGHT");
    if (direction == left) world().log().normal("SWIPE_LEFT");
    if (threeStates) {
      three_state_swipe(direction);
      continue;
    }
    const bool horizontal = direction == right || direction == left;
    // A vertical lever ignores sideways swipes, but a horizontal one still takes up and down.
    if (horizontal && vertical) continue;
    // Right and up lead off safe, and `invert` swaps the sense: with it set, a left swipe gives
    // false != true, which is toward fire.
    const bool toward_fire = (direction == right || direction == up) != invert;
    two_state_swipe(toward_fire);
  }
}

// `done` set means the lever is already off safe, so a swipe that would repeat the present
// position only gets the refusal sound.
void swipeHoriz::two_state_swipe(bool toward_fire) {
  if (toward_fire) {
    if (done)
      play_sound(lockedsnd);
    else
      lockedOff();
    return;
  }
  if (done)
    LockedOn();
  else
    play_sound(lockedsnd);
}

void swipeHoriz::three_state_swipe(int direction) {
  struct Cell {
    Move move;
    std::string_view line;
  };
  static constexpr Cell kSafeStays{Move::refuse, "  locked   !! "};
  static constexpr Cell kOffSafe{Move::off_safe, "  Locked  -   Semi Auto   !! "};
  static constexpr Cell kSemiToSafe{Move::to_safe, "   Auto -  LockedOn   !! "};
  static constexpr Cell kSemiToSafeUp{Move::to_safe, "   auto -  LockedOn   !! "};
  static constexpr Cell kSemiToFull{Move::to_full, "  Semi Auto  -   Full Auto   !! "};
  static constexpr Cell kFullToSemi{Move::to_semi, "  FULL Auto - Semi Auto   !! "};
  static constexpr Cell kFullStays{Move::refuse, "        FULL AUTO   !! "};
  // [direction][xm8][from safe, semi, full]
  static constexpr Cell kTable[4][2][3] = {
      {{kSafeStays, kSemiToSafe, kFullToSemi}, {kOffSafe, kSemiToFull, kFullStays}},
      {{kSafeStays, kSemiToSafeUp, {Move::refuse, "  FULL Auto    !! "}}, {kSafeStays, kSemiToSafeUp, kFullToSemi}},
      {{kOffSafe, kSemiToFull, kFullStays}, {kSafeStays, kSemiToSafe, kFullToSemi}},
      {{kOffSafe, {Move::stay, "  Semi Auto  -   Semi Auto   !! "}, {Move::to_semi, "        FULL AUTO  -  SEMI AUTO   !! "}},
       {kOffSafe, {Move::to_full, "  Semi Auto  -   Semi Auto   !! "}, {Move::refuse, "  fAutob   !! "}}},
  };
  // Mode::none has no column in the table and must be turned away before the lookup. The cast
  // relies on safe, semi and full being numbered 0, 1 and 2. For example, a left swipe from safe
  // moves off safe without xm8 and is refused with it.
  const Mode from = mode();
  if (from == Mode::none) return refuse_unknown_mode();
  const Cell& cell = kTable[direction][xm8 ? 1 : 0][static_cast<int>(from)];
  run(cell.move);
  world().log().normal(cell.line);
}

void swipeHoriz::run(Move move) {
  switch (move) {
    case Move::refuse: play_sound(lockedsnd); break;
    case Move::off_safe: lockedOff(); break;
    case Move::to_safe: LockedOn(); break;
    case Move::to_full: semi_to_full(); break;
    case Move::to_semi: full_to_semi(); break;
    case Move::stay: break;
  }
}

// [SECTION] the toolbar's tap cycle

void swipeHoriz::LockState() {
  // Set before the early return, so the release is swallowed even when the lever has no player or
  // sound source.
  OnClick = true;
  if (!anim || !aud) return;
  auto& s = state<swipeHoriz>();
  if (!threeStates) {
    if (hammer_blocks()) {
      world().log().normal(" DE COCKED ");
      play_sound(lockedsnd);
      return;
    }
    if (s.locked)
      lockedOff();
    else
      LockedOn();
    return;
  }
  // Taps go round one way: safe to semi (`done` becomes set), semi to full (it becomes clear),
  // full to safe (it stays clear, as the next move off safe needs).
  switch (mode()) {
    case Mode::safe:
      lockedOff();
      s.locked = false;
      break;
    case Mode::semi:
      FullAuto();
      s.auto_ = false;
      haptics();
      break;
    case Mode::full: full_to_safe(); break;
    case Mode::none: refuse_unknown_mode(); break;
  }
}

// [SECTION] lever moves

void swipeHoriz::lockedOff() {
  const bool m1911 = trigger_is_m1911();
  if (m1911) {
    world().log().normal(" M1911    1");
    // An M1911 leaves safe only with its hammer cocked; hammer_blocks() applies the same rule to
    // the way back.
    if (!state<orozS>().cocked) return play_sound(lockedsnd);
    world().log().normal(" M1911    2");
  }
  // `done` already set means this move has been made, so a repeat neither replays the clip nor
  // touches the flags.
  if (done) return;
  play_lever("locked_auto", 0, 1, true);
  play_sound(off);
  if (m1911) world().log().normal(" M1911    3");
  auto& s = state<swipeHoriz>();
  s.locked = false;
  s.auto_ = true;
  start_routine("DoneTrue");
  if (zoomLock) start_routine("PromeniPos");
  world().log().normal(" promena stanja    1");
  haptics();
}

void swipeHoriz::LockedOn() {
  if (hammer_blocks()) return play_sound(lockedsnd);
  if (!done) return;
  // The same clip as in lockedOff(), played backward from its end.
  play_lever("locked_auto", 1, -1, true);
  play_sound(on);
  // fAutob is left as it was; mode() tests `locked` first, so the lever still reads as safe.
  auto& s = state<swipeHoriz>();
  s.locked = true;
  s.auto_ = false;
  start_routine("DoneFalse");
  world().log().normal(" promena stanja    2");
  haptics();
}

void swipeHoriz::FullAuto() {
  // This move starts from semi, where `done` is set; inside the latch after a move off safe it is
  // still clear and the call does nothing.
  if (trigger_is_m1911() || !done) return;
  play_lever("semi_auto", 0, 1, false);
  play_sound(on);
  auto& s = state<swipeHoriz>();
  s.fAutob = true;
  s.auto_ = false;
  s.locked = false;
  start_routine("DoneFalse");
  world().log().normal("      promena stanja    fullAuto");
  haptics();
}

// The swipe's way to full. Unlike FullAuto() it does not test `done`, because the table has
// already picked the move by the mode.
void swipeHoriz::semi_to_full() {
  play_lever("semi_auto", 0, 1, false);
  play_sound(on);
  auto& s = state<swipeHoriz>();
  s.locked = false;
  s.auto_ = false;
  s.fAutob = true;
  start_routine("DoneFalse");
  haptics();
}

void swipeHoriz::full_to_semi() {
  play_lever("fullauto_semi", 0, 1, false);
  play_sound(on);
  auto& s = state<swipeHoriz>();
  s.locked = false;
  s.auto_ = true;
  s.fAutob = false;
  // Semi needs `done` set, or the next move to safe would stop at its test in LockedOn().
  start_routine("DoneTrue");
  haptics();
}

void swipeHoriz::full_to_safe() {
  // No latch is started here: the move goes ahead only with `done` clear, and safe needs it to
  // stay so.
  if (done) return;
  play_lever("fullauto_locked", 0, 1, false);
  play_sound(on);
  auto& s = state<swipeHoriz>();
  s.locked = true;
  s.auto_ = false;
  s.fAutob = false;
  haptics();
}

// A move cut short (a hammer down, a tap inside the 0.07 s latch) can leave no mode selected; the lever still
// shows safe or semi, so it is refused once and goes back to safe, from where the cycle starts again.
// Safe holds `done` clear: a latch still pending from the cut-short move must not set it later, or the next
// tap's move off safe would stop at its `done` test and leave no mode again, round and round.
void swipeHoriz::refuse_unknown_mode() {
  play_sound(lockedsnd);
  world().log().normal("  ELSE   !! ");
  state<swipeHoriz>().locked = true;
  stop_routine("DoneTrue");
  done = false;
}

// [SECTION] latches and the close-up

eng::Routine swipeHoriz::DoneTrue() {
  co_await eng::seconds(kLatch);
  done = true;
}

eng::Routine swipeHoriz::DoneFalse() {
  eng::Object* trigger_object = find(part::trigger);
  auto* trigger = trigger_object ? trigger_object->get<mguntrigger>() : nullptr;
  auto& hammer = state<orozS>();
  // On a two-state lever, going to safe also lowers a cocked hammer, except on an M1911, which
  // must keep it cocked to be moved off safe again. This happens before the wait, at the start of
  // the move.
  if (trigger && !trigger->M1911 && trigger->Oroz && hammer.cocked && !threeStates) {
    world().send_message(find(part::hammer), "orozFwdSlow");
    world().send_message(trigger_object, "triggerOdPola");
    hammer.cocked = false;
  }
  co_await eng::seconds(kLatch);
  done = false;
}

eng::Routine swipeHoriz::PromeniPos() {
  co_await eng::seconds(0.15f);
  close_in(movePosOnZoom, movePosOnZoom43);
}

// [SECTION] helpers

swipeHoriz::Mode swipeHoriz::mode() const {
  const auto& s = state<swipeHoriz>();
  // The order settles flags that are set together: `locked` outranks the other two, and auto_
  // outranks fAutob.
  if (s.locked) return Mode::safe;
  if (s.auto_) return Mode::semi;
  if (s.fAutob) return Mode::full;
  return Mode::none;
}

bool swipeHoriz::trigger_is_m1911() const {
  auto* trigger = world().find_component<mguntrigger>(part::trigger);
  // Without a trigger the answer is false, so the hammer rule does not hold the lever.
  return trigger && trigger->M1911;
}

bool swipeHoriz::hammer_blocks() const { return trigger_is_m1911() && !state<orozS>().cocked; }

void swipeHoriz::play_lever(std::string_view clip, float normalized_time, float speed, bool crossfade) {
  if (eng::Animation* player = anim.get()) player->play_from(clip, normalized_time, speed, crossfade);
}

void swipeHoriz::haptics() { world().send_message(find(part::magazine), "HapticsOn", kHaptics); }

}  // namespace game
