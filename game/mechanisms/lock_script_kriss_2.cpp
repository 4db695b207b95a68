/*
 * Keeps a selector's position as three shared flags and moves it by swipe or by message. The press
 * stores a point and sets the pitch; the release picks a table cell by direction and current
 * position, and apply plays the clip, changes the flags and clicks. DodajBarut makes its steps
 * without the table. Animation and sound both come from "lock_2", looked up on the first frame.
 */
#include "game/mechanisms/lock_script_kriss_2.hpp"

#include "engine/world.hpp"
#include "game/controls/swipe_direction.hpp"

namespace game {

void lock_script_kriss_2::describe(eng::ClassTable<lock_script_kriss_2>& t) {
  t.shared("one", &Shared::one)
      .shared("two", &Shared::two)
      .shared("auto", &Shared::auto_)
      .shared("prstDole", &Shared::prstDole)
      .message("DodajBarut", &lock_script_kriss_2::DodajBarut);
}

void lock_script_kriss_2::on_first_frame() {
  set_position(Position::one);
  eng::Object* selector = find("lock_2");
  anim.set(selector);
  aud.set(selector);
}

// A press cut short by deactivation must not leave the shared finger flag set.
void lock_script_kriss_2::on_deactivate() { state<lock_script_kriss_2>().prstDole = false; }

void lock_script_kriss_2::on_pointer_down() {
  // Cells with a clip carry pitch 0 and apply sets none for them, so a move by swipe clicks at
  // this pitch.
  if (auto* player = aud.get()) player->set_pitch(0.8f);
  firstPressPos = world().input().pointer_position();
  state<lock_script_kriss_2>().prstDole = true;
}

// Four direction tests, each on its own: a swipe in the band where two of them overlap passes both, in order.
void lock_script_kriss_2::on_pointer_up() {
  state<lock_script_kriss_2>().prstDole = false;
  secondPressPos = world().input().pointer_position();
  currentSwipe = swipe_direction(firstPressPos, secondPressPos);
  const eng::Vec2 v = currentSwipe;
  using P = Position;
  // [test][from one, two, full, none]
  static constexpr Cell kBack[4] = {{nullptr, P::one, 1.2f, "single: stop"},
                                    {"double_single", P::one, 0, "double -> single"},
                                    {"auto_double", P::two, 0, "auto -> double"},
                                    {nullptr, P::none, 0.85f, "no position"}};
  // Rows follow the order of `tests` and columns the order of the Position enumerators, so neither
  // can be reordered alone.
  static constexpr Cell kTable[4][4] = {
      {{nullptr, P::one, 0, "single: right"},
       {"double_auto", P::full, 0, "double -> auto"},
       {nullptr, P::full, 1.2f, "auto: stop"},
       {nullptr, P::none, 0.85f, "no position"}},
      {kBack[0], kBack[1], kBack[2], kBack[3]},
      {kBack[0], kBack[1], kBack[2], kBack[3]},
      {{"single_double", P::two, 0, "single -> double"},
       {"double_auto", P::full, 0, "double -> auto"},
       {nullptr, P::full, 1.2f, "auto: stop"},
       {nullptr, P::none, 0.85f, "no position"}},
  };
  const bool tests[4] = {
      v.x > 0 && v.y > -0.5f && v.y < 0.5f,
      v.y > 0 && v.x > -0.8f && v.x < 0.8f,
      v.x < 0 && v.y > -0.5f && v.y < 0.5f,
      v.y < 0 && v.x > -0.88f && v.x < 0.88f,
  };
  // The position is read again for each test. From two, v = (0.86, -0.49) passes the first test,
  // which moves to full, and then the last, which finds full and clicks at its stop.
  for (int test = 0; test < 4; ++test)
    if (tests[test]) apply(kTable[test][static_cast<int>(position())]);
}

// A cell with a clip moves the selector and its pitch is ignored; one without a clip leaves the
// flags alone, and its `to` is not used.
void lock_script_kriss_2::apply(const Cell& cell) {
  if (!cell.clip && cell.pitch == 0) return;  // at single a swipe to the right does nothing
  world().log().normal(cell.line);
  if (cell.clip) {
    play_clip(cell.clip);
    set_position(cell.to);
  } else if (auto* player = aud.get()) {
    player->set_pitch(cell.pitch);
  }
  click();
}

void lock_script_kriss_2::DodajBarut() {
  if (auto* player = aud.get()) player->set_pitch(0.8f);
  switch (position()) {
    case Position::one:
      play_clip("single_double");
      set_position(Position::two);
      break;
    case Position::two:
      play_clip("double_auto");
      set_position(Position::full);
      break;
    // With no flag set a swipe only clicks, while this step brings the selector back to single.
    case Position::full:
    case Position::none:
      play_clip("auto_double");
      play_clip("double_single");
      set_position(Position::one);
      break;
  }
  click();
}

// At most one position flag is set at a time; `none` would clear all three.
void lock_script_kriss_2::set_position(Position p) {
  auto& s = state<lock_script_kriss_2>();
  s.one = p == Position::one;
  s.two = p == Position::two;
  s.auto_ = p == Position::full;
}

lock_script_kriss_2::Position lock_script_kriss_2::position() const {
  const auto& s = state<lock_script_kriss_2>();
  if (s.one) return Position::one;
  if (s.two) return Position::two;
  if (s.auto_) return Position::full;
  return Position::none;
}

void lock_script_kriss_2::play_clip(std::string_view clip) {
  if (auto* player = anim.get()) player->play(clip);
}

void lock_script_kriss_2::click() {
  if (auto* player = aud.get()) player->play();
}

}  // namespace game
