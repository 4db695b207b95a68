// The compact pistol's slide "p238_028_reload_part": a pull chambers a round, throws the chambered one out or frees
// the slide from its stop; the trigger moves it by message. Read by p250_trigger.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using p250_reload_script = ModelPart<family::Role::reload, family::Model::p250>;
}  // namespace game
