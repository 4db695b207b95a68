// The guns a user can open, one line each: `NAME position=P|shelf components=C1,C2,...`, every component class
// of the gun's template in the order it first appears. Printed by `paintball-sim --list-guns`.
#pragma once

#include <string>
#include <vector>

#include "apps/runtime/runtime.hpp"

namespace app {

/// The catalogue's guns by menu position of a fresh gun order, then the shelf's in shelf order.
/// Throws eng::ContentError for a template or shelf row that does not load.
[[nodiscard]] std::vector<std::string> gun_list(Runtime& runtime);

}  // namespace app
