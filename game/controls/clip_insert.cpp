#include "game/controls/clip_insert.hpp"

#include <cmath>

#include "engine/world.hpp"
#include "game/controls/clip_script.hpp"

namespace game {

void clip_insert::on_pointer_down() {
  armed_ = state<clip_script>().clipDole;
  pressedAt_ = world().input().pointer_position();
}

void clip_insert::on_pointer_up() {
  // Only a press that began here counts: the toolbar forwards its releases to the magazine without one.
  if (!armed_) return;
  armed_ = false;
  if (!state<clip_script>().clipDole) return;
  const eng::Vec2 moved = world().input().pointer_position() - pressedAt_;
  const float length = moved.length();
  const bool tap = length <= tapRadius;
  const bool upwards = length > 0 && moved.y > 0 && std::abs(moved.x / length) < 0.7f;
  if (!tap && !upwards) return;
  if (auto* magazine = object().get<clip_script>()) magazine->SarzerGoreDoPola();
}

}  // namespace game
