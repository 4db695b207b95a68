/*
 * Runs one timed routine from the first frame: the hint plays at about 0.9 s and 2.7 s, and the
 * object is destroyed at about 4.4 s.
 */
#include "game/mechanisms/shakeAnimScr.hpp"

#include "engine/animator.hpp"
#include "engine/world.hpp"

namespace game {

void shakeAnimScr::on_first_frame() { start_routine("StartAnim"); }

eng::Routine shakeAnimScr::StartAnim() {
  co_await eng::seconds(0.9f);
  world().log().normal("ShakePhAnim 1");
  play_hint();
  co_await eng::seconds(1.8f);
  world().log().normal("ShakePhAnim 2");
  play_hint();
  co_await eng::seconds(1.7f);
  world().log().normal("ShakePhone destroy");
  // Comes last, as play_hint needs the object.
  world().destroy(&object());
}

void shakeAnimScr::play_hint() {
  if (auto* animator = object().get<eng::Animator>()) animator->play("ShakePhAnim");
}

}  // namespace game
