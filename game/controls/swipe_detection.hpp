// Names the first finger's swipes in the debug log ("up swipe", "down swipe", "MoveRight", "MoveLeft").
// Placed in a scene with its least distances; the engine calls it every frame. Nothing acts on its lines.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

class swipe_detection : public eng::Component {
 public:
  float minSwipeDistY = 0;  ///< the least vertical travel in pixels that counts
  float minSwipeDistX = 0;  ///< the least horizontal travel in pixels that counts
  eng::Vec2 startPos{};     ///< where the first finger went down

  static void describe(eng::ClassTable<swipe_detection>& t) {
    t.field("minSwipeDistY", &swipe_detection::minSwipeDistY).field("minSwipeDistX", &swipe_detection::minSwipeDistX);
  }

  void on_frame() override;
};

}  // namespace game
