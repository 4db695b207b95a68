// The engine's own component classes, registered under the names the content uses ("Camera", "Button", ...).
// Called once by each program before it builds a world.
#pragma once

namespace eng {

class Registry;

void register_engine_components(Registry& registry);

}  // namespace eng
