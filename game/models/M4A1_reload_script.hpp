// The panel carbine's charging handle "M4A1_022_reload_button": a pull and release chamber a round from a loaded
// magazine, or throw the chambered one out while the reload panel is open. Read by M4A1_trigger.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using M4A1_reload_script = ModelPart<family::Role::reload, family::Model::m4a1>;
}  // namespace game
