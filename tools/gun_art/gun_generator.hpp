// Turns every gun description in content/guns/ into the gun's sprite sheet, its part layout and its menu picture.
// Run by the gun_art program (into the content folder) and by its test (into a scratch folder, to compare).
#pragma once

#include <filesystem>
#include <vector>

namespace gun_art {

/// Reads `content`/guns/*.json and writes under `out`: sprites/guns/<gun>.json (one sprite per part),
/// sprites/guns/menu.json (one whole-gun sprite per gun), sprites/guns/rounds.json (the paint colours) and
/// guns/layout/<gun>.json, and the playable gun: templates/guns/<gun>.json with clips/guns/<gun>.json.
/// Returns the files written, relative to `out`. Throws DescriptionError on a bad file.
std::vector<std::filesystem::path> generate(const std::filesystem::path& content, const std::filesystem::path& out);

}  // namespace gun_art
