/*
 * Each frame slerp covers the share rotateFloat of what remains: at 0.5, 40 degrees left become
 * 20, then 10.
 */
#include "game/mechanisms/swingRing.hpp"

#include "engine/world.hpp"

namespace game {

void swingRing::on_activate() { initGO = find("_init"); }

void swingRing::on_frame() {
  if (!initGO.object()) return;
  const auto& s = state<swingRing>();
  object().set_rotation(eng::Quat::slerp(object().rotation(), eng::Quat::from_euler({0, 0, s.rotate}), s.rotateFloat));
}

}  // namespace game
