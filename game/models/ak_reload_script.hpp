// The four-position rifle's bolt handle "AK_007_reload_part": a pull chambers a round or throws the chambered one
// out; the release runs it forward. Read by ak_trigger and the counter.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using ak_reload_script = ModelPart<family::Role::reload, family::Model::ak>;
}  // namespace game
