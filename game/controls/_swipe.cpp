/*
 * Follows the first finger through its phases and publishes a signed swipe length when it lifts
 * while moving.
 */
#include "game/controls/_swipe.hpp"

#include "engine/world.hpp"

namespace game {

void _swipe::on_frame() {
  const eng::Input& input = world().input();
  if (input.touch_count() == 0) return;
  const eng::Touch& touch = input.touch(0);
  const eng::Vec3 at{touch.position.x, 0, touch.position.y};
  switch (touch.phase) {
    case eng::TouchPhase::began:
      world().log().normal("swipe: touch began");
      final = {};
      state<_swipe>().length = 0;
      SW = false;
      startpos = at;
      break;
    case eng::TouchPhase::moved:
      SW = true;
      break;
    case eng::TouchPhase::stationary:
    case eng::TouchPhase::cancelled:
      SW = false;
      break;
    case eng::TouchPhase::ended: {
      world().log().normal("swipe: touch ended");
      // A finger that rested before lifting made no swipe: the length stays 0 for this touch.
      if (!SW) break;
      endpos = at;
      final = endpos - startpos;
      // The sign comes from x alone, but the size includes vertical travel: from (400, 100) to
      // (100, 500) the difference is (-300, 0, 400), stored as -500.
      float length = final.length();
      if (startpos.x > endpos.x) length = -length;
      state<_swipe>().length = length;
      break;
    }
  }
}

}  // namespace game
