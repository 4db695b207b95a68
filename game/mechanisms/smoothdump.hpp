// A part that follows a point 20 units in front of its target with a critically damped spring.
// Runs by itself every frame; `bodyMove` picks the second target (nothing sets it).
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class smoothdump : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool bodyMove = false;  ///< follow targetB instead of targetA
  };

  eng::Ref<> targetA, targetB;
  float smoothTime = 0.3f;  ///< seconds the spring takes to close most of the gap
  eng::Vec3 velocity{};     ///< carried from frame to frame by the spring

  static void describe(eng::ClassTable<smoothdump>& t) {
    t.shared("bodyMove", &Shared::bodyMove)
        .field("targetA", &smoothdump::targetA)
        .field("targetB", &smoothdump::targetB)
        .field("smoothTime", &smoothdump::smoothTime);
  }

  void on_first_frame() override;
  void on_frame() override;

 private:
  eng::Ref<> target;
};

}  // namespace game
