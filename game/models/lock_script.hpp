// The generic carbine's selector lever "lock": a tap moves it safe, semi-automatic, automatic, semi again, safe.
// Its flags tell trigger_script which shots it may fire.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using lock_script = ModelPart<family::Role::lock, family::Model::generic>;
}  // namespace game
