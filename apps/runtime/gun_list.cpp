/*
 * Builds the gun listing from the loaded content: each gun's template is fetched through the
 * world's resources and its object tree is walked for component class names. Catalogue guns come
 * first, by index, then the shelf guns, whose template paths come from their own entries.
 */
#include "apps/runtime/gun_list.hpp"

#include <algorithm>
#include <functional>

#include "engine/class_table.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/shelf_catalogue.hpp"

namespace app {

namespace {

std::string components_of(eng::Resources& resources, const std::string& template_path) {
  std::vector<std::string> names;
  std::function<void(const eng::ObjectDesc&)> walk = [&](const eng::ObjectDesc& o) {
    // An object's own components go in before its children's, and a class met again is skipped: a
    // root with A and B and a child with B and C give "A,B,C".
    for (const eng::ComponentDesc& c : o.components)
      if (std::find(names.begin(), names.end(), c.info->name) == names.end()) names.push_back(c.info->name);
    for (const eng::ObjectDesc& child : o.children) walk(child);
  };
  walk(*resources.object_template(template_path));
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

}  // namespace

std::vector<std::string> gun_list(Runtime& runtime) {
  eng::Resources& resources = runtime.world().resources();
  std::vector<std::string> lines;
  // A fresh store's gun order shows gun g at menu position g.
  for (int g = 0; g < game::kGunCount; ++g) {
    const std::string name(game::gun_name(g));
    lines.push_back(name + " position=" + std::to_string(g) + " components=" + components_of(resources, "guns/" + name));
  }
  for (const game::ShelfGun& gun : game::shelf_guns(resources))
    lines.push_back(gun.name + " position=shelf components=" + components_of(resources, gun.template_path));
  return lines;
}

}  // namespace app
