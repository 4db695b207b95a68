// The compact pistol's trigger "p238_028_trigger": one shot a press; the last round leaves the slide back on its
// stop. Counts with p250_bullets; a finger on another part keeps it still.
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using p250_trigger = ModelTrigger<family::Model::p250>;
}  // namespace game
