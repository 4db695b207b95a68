// The four-position rifle's trigger "AK_007_trigger": held, it fires every 0.1 s in both automatic positions, once
// a press in semi-automatic. Counts with ak47_bullets.
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using ak_trigger = ModelTrigger<family::Model::ak>;
}  // namespace game
