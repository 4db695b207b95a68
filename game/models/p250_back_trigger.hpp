// The compact pistol's hammer "p238_028_back_trigger": a touch cocks it or lets it down, unless the slide is held
// open; p250_trigger and p250_reload_script move it by message.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using p250_back_trigger = ModelPart<family::Role::hammer, family::Model::p250>;
}  // namespace game
