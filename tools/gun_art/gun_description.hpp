// One gun's look as its short description file says it: colours, kinds of body, barrel, loader, tank, stock.
// Read by the generator from content/guns/<name>.json; a bad file fails with its name and the JSON path.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/part_names.hpp"
#include "tools/gun_art/mechanism.hpp"
#include "tools/gun_art/sketch.hpp"

namespace gun_art {

/// A description that cannot be drawn: what() is "<file>: <JSON path>: <why>".
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Palette {
  Color body, trim, grip, accent, loader, tank, stock, wood, second;
  bool two_tone = false;  ///< the lower half of the body is `second`
  Camo camo;
};

/// How the gun fires: the numbers and flags that make it play as its catalogue row says.
struct FireDescription {
  int rounds = 200;             ///< the magazine's size
  std::string modes = "semi";   ///< "semi" (one round a pull) or "semi & full" (a selector lever on the gun)
  bool starts_safe = false;     ///< the safety is on until the toolbar's LOCK or the lever takes it off
  std::string sound = "shot_1";  ///< the shot's sound recipe
  double rate = 0.1;            ///< seconds between rounds in full-automatic fire
};

/// What the magazine and the action do beyond what the look says: each is a behaviour of the gun's parts.
struct Features {
  bool shake_to_seat = false;       ///< a new magazine waits half-way until the phone is shaken or it is swiped up
  bool hold_open = false;           ///< the handle stays back after the last round
  bool drop_releases_bolt = false;  ///< dropping or seating a magazine lets a held-open handle forward
  bool top_round = false;           ///< a dropped magazine shows the round on its lips
  bool woods_echo = false;          ///< the shot sounds through the woods when a woods backdrop is chosen
};

struct GunDescription {
  std::string name;  ///< the catalogue name, from the file name
  std::string look;  ///< one line for people: what this marker is
  Palette colors;
  std::string body = "speedball";  ///< speedball, tube, carbine, block, pistol, bullpup, rifle
  double body_length = 6, body_height = 1.2;
  std::string barrel = "ported";  ///< ported, shroud, plain, fluted
  double barrel_length = 6;
  int ports = 6;
  std::string loader = "magazine";  ///< tall_hopper, round_hopper, lidded_hopper, magazine, clear_magazine, drum
  double loader_size = 3;           ///< magazine length, hopper height or drum radius
  std::string tank = "back";        ///< back, front, under, stock
  double tank_length = 4;
  std::string stock = "none";     ///< none, solid, wood, skeleton, collapsible
  std::string foregrip = "none";  ///< none, vertical, handguard, wood
  std::string sight = "none";     ///< none, red_dot, scope, iron
  double scope_length = 5;
  std::string handle = "knob";     ///< knob, side, pump, bolt, slide
  std::string trigger = "blade";   ///< blade, curved
  bool selector = false, hammer = false, launcher = false, rail = false;
  bool mag_release = false;  ///< a magazine-release button beside the magazine well
  bool lid = false;
  std::string lid_object = game::part::hopper_lid;  ///< the scene object the lid becomes
  int lid_rounds = 0;                    ///< loose rounds seen under the lid
  Features features;
  FireDescription fire;
  /// The per-model family member whose components the gun carries ("generic", "ak", "m4a1", "de", "p250", "st"),
  /// or "" for the generic gun's.
  std::string family;
  MechanismDescription mechanism;  ///< the gun kind, when it is not the generic marker
};

/// Reads one description; the gun's name is the file's stem.
[[nodiscard]] GunDescription read_description(const std::filesystem::path& file);

}  // namespace gun_art
