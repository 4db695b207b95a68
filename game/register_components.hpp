// The game's own component classes, registered under the names the content uses.
// Called by each program, after the engine's built-ins, before it builds a world.
#pragma once

namespace eng {
class Registry;
}

namespace game {

void register_components(eng::Registry& registry);

}  // namespace game
