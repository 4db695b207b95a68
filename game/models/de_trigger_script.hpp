// The heavy pistol's trigger "de_017_trigger": one shot a press; the last round leaves the slide open and the
// hammer cocked. Counts with de_bullets.
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using de_trigger_script = ModelTrigger<family::Model::de>;
}  // namespace game
