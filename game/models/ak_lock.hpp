// The four-position rifle's lever "AK_007_lock": a tap moves it safe, automatic, semi-automatic, automatic again, safe.
// Its flags tell ak_trigger which shots it may fire; a finger on it keeps the trigger still.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using ak_lock = ModelPart<family::Role::lock, family::Model::ak>;
}  // namespace game
