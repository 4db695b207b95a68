// The direction of a swipe on a part: the unit vector from where the finger went down to where it was lifted, in
// screen pixels with y up; zero for a tap that did not move. The levers, selectors, stock and lever action test its
// components against their direction bands.
#pragma once

#include "engine/math.hpp"

namespace game {

[[nodiscard]] inline eng::Vec2 swipe_direction(eng::Vec2 from, eng::Vec2 to) {
  const eng::Vec2 d = to - from;
  const float length = d.length();
  return length > 0 ? d * (1 / length) : eng::Vec2{};
}

}  // namespace game
