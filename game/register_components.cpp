#include "register_components.hpp"

#include "engine/class_table.hpp"

namespace game {

void register_components(eng::Registry& /*registry*/) {}

}  // namespace game
