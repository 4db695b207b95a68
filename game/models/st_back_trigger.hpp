// The machine pistol's hammer "st_018_back_trigger": a touch cocks it or lets it down; a trigger press lets a cocked
// one fall, and st_trigger and st_reload_script move it by message.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using st_back_trigger = ModelPart<family::Role::hammer, family::Model::st>;
}  // namespace game
