// The compact pistol's lever "p238_028_lock": a touch takes the safety off or puts it on.
// Read by p250_trigger; a finger on it keeps the trigger still.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using p250_lock_script = ModelPart<family::Role::lock, family::Model::p250>;
}  // namespace game
