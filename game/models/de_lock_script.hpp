// The heavy pistol's safety: a tap takes it off or puts it on, moving the lever on the slide "de_017_reload_part".
// Read by de_trigger_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using de_lock_script = ModelPart<family::Role::lock, family::Model::de>;
}  // namespace game
