// The panel carbine's safety "M4A1_022_lock": a tap takes it off and opens the reload panel, or puts it on and
// closes the panel. Read by M4A1_trigger.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using M4A1_lock = ModelPart<family::Role::lock, family::Model::m4a1>;
}  // namespace game
