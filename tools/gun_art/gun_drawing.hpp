// The drawing of one gun: every part's shapes around its own pivot, where the part sits, and how it moves.
// Made by the generator from a gun description; written out as the gun's sprite sheet, layout and menu picture.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/sketch.hpp"

namespace gun_art {

struct PartArt {
  std::string name;    ///< the sprite's name in the gun's sheet
  std::string object;  ///< the scene object the part is meant to become, "" where no behaviour names it
  std::string parent;  ///< "" for the gun's root, else the part it moves with
  Vec position;        ///< its pivot, relative to the parent's pivot or to the gun's origin
  std::string layer = "Gun";
  int order = 0;
  nlohmann::ordered_json motion = nlohmann::ordered_json::object();  ///< how it moves about or along its pivot
  Sketch sketch;
};

/// Visible rounds drawn with the shared round sprites: one object each, all with one parent.
struct RoundSet {
  std::string prefix;  ///< object names are the prefix and 1, 2, ...
  std::string parent;
  int order = 0;
  std::vector<Vec> positions;  ///< relative to the parent's pivot, in the order the names count
};

struct GunArt {
  std::deque<PartArt> parts;  ///< a deque, so a part being drawn stays put while further parts are added
  std::vector<RoundSet> rounds;
  Vec muzzle, ejection;
  double muzzle_scale = 1;  ///< size of the muzzle's flash and puff: larger on long, heavy barrels
};

/// A new part of the gun at `at`, drawn in `order`, standing for scene object `object` ("" for drawing only).
PartArt& add_part(GunArt& art, std::string name, std::string object, Vec at, int order);

/// Draws every part of the described gun.
[[nodiscard]] GunArt draw_gun(const GunDescription& d);

/// The round in paint colour `index` (1 to 15), centred on its origin.
[[nodiscard]] Sketch draw_round(int index);
/// The splat a round of paint colour `index` leaves where it bursts, centred on its origin, about one unit across.
[[nodiscard]] Sketch draw_splat(int index);
inline constexpr int paint_colors = 15;
/// Radius of a drawn round, so layouts can space rounds.
inline constexpr double round_radius = 0.125;

}  // namespace gun_art
