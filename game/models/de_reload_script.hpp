// The heavy pistol's slide "de_017_reload_part": a pull chambers a round from the magazine, throws the chambered
// one out, or frees the slide the last shot left open. Read by de_trigger_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using de_reload_script = ModelPart<family::Role::reload, family::Model::de>;
}  // namespace game
