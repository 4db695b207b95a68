/*
 * Loads the shelf table into a list of guns and looks guns up in it by name. Each row is checked
 * in full before it joins the list, down to whether its template and picture exist, and the first
 * bad row ends the load with an error naming its JSON path. A table that is absent altogether
 * simply gives an empty shelf.
 */
#include "game/core/shelf_catalogue.hpp"

#include <set>

#include "engine/content_error.hpp"
#include "engine/resources.hpp"

namespace game {

namespace {

// The fallback stands in only for a missing key: an optional key that is present but empty or not
// a text still throws.
std::string text_at(const nlohmann::json& row, const std::string& key, const std::string& where, bool required,
                    const std::string& fallback = {}) {
  auto it = row.find(key);
  if (it == row.end()) {
    if (required) throw eng::ContentError(kShelfTable, where, "missing \"" + key + "\"");
    return fallback;
  }
  if (!it->is_string() || it->get<std::string>().empty())
    throw eng::ContentError(kShelfTable, where + "/" + key, "must be a non-empty text");
  return it->get<std::string>();
}

}  // namespace

std::vector<ShelfGun> shelf_guns(eng::Resources& resources) {
  std::vector<ShelfGun> out;
  if (!resources.text(kShelfTable)) return out;
  const nlohmann::json& table = resources.json(kShelfTable);
  auto guns = table.find("guns");
  // On a value that is not an object, find gives end(), so the lookup above is harmless and one
  // message covers every wrong shape.
  if (!table.is_object() || guns == table.end() || !guns->is_array())
    throw eng::ContentError(kShelfTable, "/guns", "must be an array of guns");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < guns->size(); ++i) {
    const nlohmann::json& row = (*guns)[i];
    const std::string where = "/guns/" + std::to_string(i);
    if (!row.is_object()) throw eng::ContentError(kShelfTable, where, "must be an object");
    // Refusing unknown keys exposes a misspelt optional one, say "pictur", which would otherwise
    // quietly leave the default picture in use.
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key() != "name" && it.key() != "title" && it.key() != "description" && it.key() != "toolbar" &&
          it.key() != "template" && it.key() != "picture")
        throw eng::ContentError(kShelfTable, where + "/" + it.key(), "unknown key");
    ShelfGun g;
    g.name = text_at(row, "name", where, true);
    // Unique names make the first match in find_shelf_gun the only one.
    if (!seen.insert(g.name).second) throw eng::ContentError(kShelfTable, where + "/name", "a second row for " + g.name);
    g.title = text_at(row, "title", where, true);
    g.description = text_at(row, "description", where, true);
    g.template_path = text_at(row, "template", where, false, "guns/" + g.name);
    g.picture = text_at(row, "picture", where, false, "guns/menu/" + g.name);
    if (!resources.has_template(g.template_path))
      throw eng::ContentError(kShelfTable, where + "/template", "no template \"" + g.template_path + "\"");
    if (!resources.has_sprite(g.picture))
      throw eng::ContentError(kShelfTable, where + "/picture", "no sprite \"" + g.picture + "\"");
    // The toolbar flags as the catalogue writes them: " " hides a button, anything else shows it.
    auto bar = row.find("toolbar");
    if (bar == row.end() || !bar->is_array() || bar->size() != 9)
      throw eng::ContentError(kShelfTable, where + "/toolbar", "must be nine flags");
    for (std::size_t b = 0; b < 9; ++b) {
      if (!(*bar)[b].is_string())
        throw eng::ContentError(kShelfTable, where + "/toolbar/" + std::to_string(b), "must be a text");
      g.toolbar[b] = (*bar)[b].get<std::string>() != " ";
    }
    out.push_back(std::move(g));
  }
  return out;
}

// The result points into `guns`, so the caller must keep that vector alive and unchanged while
// using it; a list passed as a temporary leaves the pointer dangling.
const ShelfGun* find_shelf_gun(const std::vector<ShelfGun>& guns, const std::string& name) {
  for (const ShelfGun& g : guns)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace game
