// The more-weapons shelf: the guns that stand beside the catalogue, each with its title, description and toolbar
// flags, read from the content table shelf.json. Read by the shelf panel, the gun scene bootstrap and the driver.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace eng {
class Resources;
}

namespace game {

/// One gun of the shelf, as its row of shelf.json gives it.
struct ShelfGun {
  std::string name;         ///< the gun's name, also the default of its template and picture
  std::string title;        ///< shown under its picture and over the gun view's toolbar
  std::string description;  ///< its magazine and modes, as the catalogue's descriptions say them
  std::string template_path;  ///< "guns/<name>" unless the row names another
  std::string picture;        ///< "guns/menu/<name>" unless the row names another
  std::array<bool, 9> toolbar{};  ///< toolbar button i + 1 is shown
};

/// The content file of the shelf table.
inline constexpr const char* kShelfTable = "shelf.json";

/// The shelf's guns in the order they stand. Throws eng::ContentError (file and JSON path) on a bad row.
[[nodiscard]] std::vector<ShelfGun> shelf_guns(eng::Resources& resources);

/// The shelf gun named `name`, or null.
[[nodiscard]] const ShelfGun* find_shelf_gun(const std::vector<ShelfGun>& guns, const std::string& name);

}  // namespace game
