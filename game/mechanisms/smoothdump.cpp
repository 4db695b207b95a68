/*
 * Moves the object towards a point that turns with the followed target, keeping the spring's
 * velocity between frames so the motion stays smooth.
 */
#include "game/mechanisms/smoothdump.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"

namespace game {

namespace {

// A critically damped spring towards `goal`, stepped by `dt`; `velocity` carries its state.
eng::Vec3 damp(eng::Vec3 current, eng::Vec3 goal, eng::Vec3& velocity, float smooth_time, float dt) {
  // The floor keeps a smooth_time of 0 from dividing by zero.
  const float omega = 2.f / std::max(smooth_time, 1e-4f);
  const float x = omega * dt;
  // Approximates exp(-x): smooth_time 0.3 and dt 1/60 give x about 0.111 and decay about 0.895.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const eng::Vec3 offset = current - goal;
  const eng::Vec3 temp = (velocity + offset * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  return goal + (offset + temp) * decay;
}

}  // namespace

void smoothdump::on_first_frame() {
  state<smoothdump>().bodyMove = false;
  target = targetA;
}

void smoothdump::on_frame() {
  target = state<smoothdump>().bodyMove ? targetB : targetA;
  eng::Object* followed = target.object();
  if (!followed) return;
  const eng::Vec3 goal = followed->world_matrix().transform_point({0, 0, -20});
  object().set_local_position(damp(object().local_position(), goal, velocity, smoothTime, world().time().delta));
}

}  // namespace game
