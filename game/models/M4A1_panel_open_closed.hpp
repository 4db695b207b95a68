// The panel carbine's reload panel "M4A1_022_reload_panel_1" / "_2": a tap opens or closes it; the carbine fires
// and ejects only while it is open. Read by M4A1_trigger and M4A1_reload_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using M4A1_panel_open_closed = ModelPart<family::Role::panel, family::Model::m4a1>;
}  // namespace game
