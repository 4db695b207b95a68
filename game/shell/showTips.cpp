/*
 * Keeps one tips flag per world, switched off at the first frame and flipped by message.
 */
#include "game/shell/showTips.hpp"

#include "engine/world.hpp"

namespace game {

void showTips::on_first_frame() { state<showTips>().tipsOn = false; }

void showTips::tipsOffOn() {
  auto& shared = state<showTips>();
  shared.tipsOn = !shared.tipsOn;
}

}  // namespace game
