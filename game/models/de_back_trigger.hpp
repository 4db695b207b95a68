// The heavy pistol's hammer "de_017_back_trigger": a touch cocks it or lets it down; a shot or the slide cocks it.
// Its flag is read by de_reload_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using de_back_trigger = ModelPart<family::Role::hammer, family::Model::de>;
}  // namespace game
