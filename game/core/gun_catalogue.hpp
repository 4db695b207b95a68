// The gun catalogue: the twenty guns by gun index, their names, toolbar flags and descriptions.
// Constant for the life of the program; read by the gun scene bootstrap and the gun selection menu.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr int kGunCount = 20;

/// Row = gun index: the gun name, the nine toolbar flags (" " hides button i, anything else shows it), two unused
/// columns.
inline constexpr std::array<std::array<std::string_view, 12>, kGunCount> oruzja_podaci{{
    {"Paintball_gun_19", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_18", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_16", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_14", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_1", "P", "1", "1", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_15", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_20", "P", "1", "1", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_8", "P", "1", "1", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_3", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_4", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_5", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_6", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_7", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_9", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_10", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_11", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_12", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_13", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
    {"Paintball_gun_17", "P", "1", " ", "1", "1", " ", " ", " ", " ", " ", " "},
    {"Sniper_Paintball_gun_2", "P", "1", " ", "1", " ", " ", " ", " ", " ", " ", " "},
}};

inline constexpr std::string_view kDescriptionFullAuto = "MAGAZINE SIZE: 200 rnds\nMODES: Semi & Full Auto";

/// Row = gun index: the gun name and the description shown under it in the gun menu.
inline constexpr std::array<std::array<std::string_view, 2>, kGunCount> oruzja_opis{{
    {"Paintball_gun_19", kDescriptionFullAuto},
    {"Paintball_gun_18", kDescriptionFullAuto},
    {"Paintball_gun_16", kDescriptionFullAuto},
    {"Paintball_gun_14", kDescriptionFullAuto},
    {"Paintball_gun_1", kDescriptionFullAuto},
    {"Paintball_gun_15", kDescriptionFullAuto},
    {"Paintball_gun_20", kDescriptionFullAuto},
    {"Paintball_gun_8", kDescriptionFullAuto},
    {"Paintball_gun_3", kDescriptionFullAuto},
    {"Paintball_gun_4", kDescriptionFullAuto},
    {"Paintball_gun_5", kDescriptionFullAuto},
    {"Paintball_gun_6", kDescriptionFullAuto},
    {"Paintball_gun_7", kDescriptionFullAuto},
    {"Paintball_gun_9", kDescriptionFullAuto},
    {"Paintball_gun_10", kDescriptionFullAuto},
    {"Paintball_gun_11", kDescriptionFullAuto},
    {"Paintball_gun_12", kDescriptionFullAuto},
    {"Paintball_gun_13", kDescriptionFullAuto},
    {"Paintball_gun_17", "MAGAZINE SIZE: 10 rnds\nMODES: Semi Auto"},
    {"Sniper_Paintball_gun_2", "MAGAZINE SIZE: 200 rnds\nMODES: Semi Auto"},
}};

/// Whether g is a row of the catalogue.
[[nodiscard]] constexpr bool is_gun_index(int g) { return g >= 0 && g < kGunCount; }
/// The gun name of gun index g (column 0), also the name of its template.
[[nodiscard]] constexpr std::string_view gun_name(int g) { return oruzja_podaci[static_cast<std::size_t>(g)][0]; }
/// Toolbar button i (1 to 9) of gun g is shown.
[[nodiscard]] constexpr bool shows_toolbar_button(int g, int i) {
  return oruzja_podaci[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)] != " ";
}
/// The description of gun g (column 1 of the description grid).
[[nodiscard]] constexpr std::string_view gun_description(int g) { return oruzja_opis[static_cast<std::size_t>(g)][1]; }

}  // namespace game
