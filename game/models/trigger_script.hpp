// The generic carbine's trigger "trigger": held, it fires as lock_script allows, every 0.12 s in automatic.
// Counts with bulletSS on "gui_bullets".
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using trigger_script = ModelTrigger<family::Model::generic>;
}  // namespace game
