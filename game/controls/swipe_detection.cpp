/*
 * Compares where the first touch began with where it ended and logs each axis whose travel exceeds
 * its threshold.
 */
#include "game/controls/swipe_detection.hpp"

#include <cmath>

#include "engine/world.hpp"

namespace game {

void swipe_detection::on_frame() {
  const eng::Input& input = world().input();
  if (input.touch_count() == 0) return;
  const eng::Touch& touch = input.touch(0);
  if (touch.phase == eng::TouchPhase::began) {
    startPos = touch.position;
    return;
  }
  if (touch.phase != eng::TouchPhase::ended) return;
  const float dy = touch.position.y - startPos.y;
  if (std::fabs(dy) > minSwipeDistY) world().log().normal(dy > 0 ? "up swipe" : "down swipe");
  // Tested apart from the vertical travel: with both thresholds at 50, a swipe of (80, -60) logs
  // "down swipe" and then "MoveRight".
  const float dx = touch.position.x - startPos.x;
  if (std::fabs(dx) > minSwipeDistX) world().log().normal(dx > 0 ? "MoveRight" : "MoveLeft");
}

}  // namespace game
