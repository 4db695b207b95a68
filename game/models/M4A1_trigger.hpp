// The panel carbine's trigger "M4A1_022_trigger": held with the safety off and the reload panel open, it fires
// every 0.15 s. Counts with M4A1_bullets.
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using M4A1_trigger = ModelTrigger<family::Model::m4a1>;
}  // namespace game
