// The playable gun of a per-model family member, built from its description and drawing: the parts under the
// model's own object names with the model's components, their clips, and the shell and round copies the pistols
// throw. Called by the generator for each description that names a "family".
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/gun_drawing.hpp"

namespace gun_art {

[[nodiscard]] inline bool is_model_gun(const GunDescription& d) { return !d.family.empty(); }

/// Draws the parts the model has beyond the common drawing (magazine button, reload panel, slide stop, the
/// chambered round and the shell in the port) and renames the drawn parts to the model's objects.
void add_model_parts(const GunDescription& d, GunArt& art);

/// The model gun's object template; `bounds` as for gun_template.
[[nodiscard]] nlohmann::ordered_json model_template(const GunDescription& d, const GunArt& art,
                                                    const std::vector<double>& bounds);

/// The clips of the model gun's moving parts, named as its components play them.
[[nodiscard]] nlohmann::ordered_json model_clips(const GunDescription& d, const GunArt& art);

/// The shell and round templates the pistols copy, with their flight clips, by path below the content folder.
[[nodiscard]] std::map<std::filesystem::path, nlohmann::ordered_json> model_prefabs();

}  // namespace gun_art
