// The generic carbine's handle "rel_button": a pull chambers a round or throws the chambered one out; the release
// runs it forward. Its chamber flags are read by trigger_script, bulletSS and the gatling.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using reload_script = ModelPart<family::Role::reload, family::Model::generic>;
}  // namespace game
