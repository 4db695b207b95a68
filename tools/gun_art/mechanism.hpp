// The gun kinds beyond the generic marker, as the "mechanism" block of a description says them: the belt-fed and
// pump triggers, the pump, lever and cord actions, the three-position and burst selectors, the flint, lever and hand
// hammers, the folding stock and the set trigger. The generator draws their parts, writes their clips and turns the
// generic template into theirs.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace gun_art {

struct GunDescription;
struct GunArt;

struct MechanismDescription {
  std::string trigger = "generic";  ///< generic, gatling (a belt of 50), pump (one round a stroke)
  std::string action;    ///< "" (the generic handle), pump, lever, cord (the pump trigger's actions)
  std::string selector;  ///< "" (the generic lever), kalas (safe, full, semi), burst (single, two, burst)
  std::string hammer;    ///< "", flint (half and full cock), lever (the pump trigger's hammer), hand
  std::string stock;     ///< "", folding
  std::string model;     ///< the recoil of a model: MG1 to MG11 on a belt, c6_12 or Chainsaw on a pump trigger
  bool set_trigger = false;
  bool short_belt = false;  ///< a belt of 40: rounds 14 to 23 stay hidden
  bool semi = false;        ///< the pump trigger fires one round a press
  bool tube = false;        ///< a see-through tube of four rounds under the barrel
  bool safe = false;        ///< the pump guns' safety is on at the start
  [[nodiscard]] bool generic() const {
    return trigger == "generic" && selector.empty() && hammer.empty() && stock.empty() && !set_trigger;
  }
};

/// Reads the "mechanism" block; `d` has its other keys read already. Throws DescriptionError with file and path.
void read_mechanism(const nlohmann::json& j, const std::string& file, GunDescription& d);

/// Adds the mechanism's parts to the drawing (and renames the generic ones it takes over).
void draw_mechanism(const GunDescription& d, GunArt& art);

/// Adds the clips of the mechanism's parts to the gun's clip sheet.
void mechanism_clips(const GunDescription& d, const GunArt& art, nlohmann::ordered_json& clips);

/// Turns the generic template into the mechanism's: its trigger, action, safety, hammers, stock and set trigger.
void apply_mechanism(const GunDescription& d, const GunArt& art, nlohmann::ordered_json& gun_template);

}  // namespace gun_art
