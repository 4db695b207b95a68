/*
 * Turns the mechanism block of a gun's description into what sets that gun apart from a generic
 * one: more drawn parts, their clips and the components wired into the object template.
 * read_mechanism checks the block and fills d.mechanism, draw_mechanism adds the parts to the
 * GunArt, mechanism_clips writes their clips, and apply_mechanism rewrites the template. The last
 * two find parts and objects by the names the drawing step gave them and count on their being
 * there, so drawing comes first. Some angles stand both in a part's motion and as numbers in the
 * clips or the template, and have to change together.
 */
#include "tools/gun_art/mechanism.hpp"

// Map of this file:
//   [SECTION] reading the block
//   [SECTION] drawing the parts
//   [SECTION] clips of the parts
//   [SECTION] the template: trigger, action, safety, hammers, stock, set trigger

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/gun_drawing.hpp"
#include "tools/gun_art/gun_template.hpp"

namespace gun_art {

namespace {

using Json = nlohmann::ordered_json;

constexpr Color metal{58, 60, 66};
// Shared by the check on fire/rounds, the rounds drawn on the strap and the list of round paths in
// the trigger, so that the three agree. It has to stay even, because the rounds lie on the strap
// in pairs.
constexpr int kBelt = 50;

// Rounds to three decimals for the JSON output. Adding nothing is not enough for tiny negatives:
// -0.0004 rounds to minus zero, which equals 0 in the comparison and is replaced by a plain 0.0,
// so no "-0.0" gets written.
double r3(double x) {
  double y = std::round(x * 1000) / 1000;
  return y == 0 ? 0.0 : y;
}

// Looks a part up by its drawing name, such as "body" or "barrel"; the first match wins and null
// means there is none. Use part_as for the name the part has in the object template.
PartArt* part_named(GunArt& art, const std::string& name) {
  for (PartArt& p : art.parts)
    if (p.name == name) return &p;
  return nullptr;
}
const PartArt* part_named(const GunArt& art, const std::string& name) {
  for (const PartArt& p : art.parts)
    if (p.name == name) return &p;
  return nullptr;
}
// Looks a part up by its template object name, the one the components use. The two names differ
// for many parts: the drawing's "burst_selector" is the object "lock_2". The first match wins, so
// an object name should belong to one part at a time; draw_lever renames a part for this reason.
PartArt* part_as(GunArt& art, const std::string& object) {
  for (PartArt& p : art.parts)
    if (p.object == object) return &p;
  return nullptr;
}
const PartArt* part_as(const GunArt& art, const std::string& object) {
  for (const PartArt& p : art.parts)
    if (p.object == object) return &p;
  return nullptr;
}

// [SECTION] reading the block

}  // namespace

// Fills d.mechanism from the block or throws a DescriptionError that gives the file and the JSON
// path. The checks at the end compare the block with the handle, hammer, selector, stock and fire
// rounds in `d`, so those must have been read before this is called.
void read_mechanism(const nlohmann::json& j, const std::string& file, GunDescription& d) {
  auto fail = [&](const std::string& path, const std::string& why) {
    throw DescriptionError(file + ": /mechanism" + path + ": " + why);
  };
  if (!j.is_object()) fail("", "expected an object");
  // A new key has to be added here as well as read below, or descriptions that use it are turned
  // away as having an unknown key.
  static const std::set<std::string> known = {"trigger", "action", "selector", "hammer", "stock", "model",
                                              "set_trigger", "short_belt", "semi", "tube", "safe"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) fail("/" + it.key(), "unknown key");
  // Reads a key that takes one of a few words. A missing key gives the fallback; a value of
  // another type or outside the list throws, with the allowed words spelled out in the message.
  auto kind = [&](const char* key, std::initializer_list<const char*> allowed, std::string fallback) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_string()) fail(std::string("/") + key, "expected a string");
    const std::string v = j.at(key).get<std::string>();
    std::string list;
    for (const char* a : allowed) {
      if (v == a) return v;
      list += std::string(list.empty() ? "" : ", ") + a;
    }
    fail(std::string("/") + key, "\"" + v + "\" is not one of " + list);
    // Not reached, since fail throws; it gives the lambda a return on this path too.
    return fallback;
  };
  auto flag = [&](const char* key) {
    if (!j.contains(key)) return false;
    if (!j.at(key).is_boolean()) fail(std::string("/") + key, "expected true or false");
    return j.at(key).get<bool>();
  };
  MechanismDescription& m = d.mechanism;
  m.trigger = kind("trigger", {"generic", "gatling", "pump"}, "generic");
  m.action = kind("action", {"pump", "lever", "cord"}, "");
  m.selector = kind("selector", {"kalas", "burst"}, "");
  m.hammer = kind("hammer", {"flint", "lever", "hand"}, "");
  m.stock = kind("stock", {"folding"}, "");
  m.model = kind("model", {"MG1", "MG2", "MG3", "MG4", "MG5", "MG8", "MG9", "MG11", "c6_12", "Chainsaw"}, "");
  m.set_trigger = flag("set_trigger");
  m.short_belt = flag("short_belt");
  m.semi = flag("semi");
  m.tube = flag("tube");
  m.safe = flag("safe");

  // From here on the keys are checked against each other. The drawing and template steps rely on
  // these combinations and do not test them again.
  const bool pump = m.trigger == "pump", belt = m.trigger == "gatling";
  // Both sides are yes-or-no values, so this catches a pump trigger without an action as well as
  // an action without a pump trigger. The first is reported on the whole block, the second on the
  // action.
  if (pump != !m.action.empty()) fail(pump ? "" : "/action", "a pump trigger and a hand-worked action go together");
  if (pump && m.action == "pump" && d.handle != "pump") fail("/action", "a pump action needs the \"pump\" handle");
  if (pump && m.action == "lever" && d.handle != "bolt") fail("/action", "a lever action works the \"bolt\" handle");
  if (m.hammer == "lever" && !pump) fail("/hammer", "the lever hammer belongs to a pump trigger");
  // The template step sets "Flint" on the generic "mguntrigger" component, which belt and pump
  // guns replace with their own trigger; a flint hammer on those would find nothing to set it on.
  if (m.hammer == "flint" && (m.trigger != "generic" || d.hammer))
    fail("/hammer", "a flint hammer works a generic trigger without a \"hammer\" part");
  if (m.selector == "kalas" && !(belt && d.selector)) fail("/selector", "the three-position lever is a belt gun's, on a \"selector\" part");
  if (m.selector == "burst" && m.trigger != "generic") fail("/selector", "the burst selector works a generic trigger");
  if (belt && d.fire.rounds != kBelt) fail("/trigger", "a belt gun holds the 50 rounds of its belt (fire/rounds)");
  if (m.short_belt && !belt) fail("/short_belt", "only a belt can be short");
  if ((m.semi || m.tube || m.safe) && !pump) fail("", "semi, tube and safe are the pump trigger's");
  if (m.stock == "folding" && d.stock != "none") fail("/stock", "a folding stock replaces the gun's own stock");
  // Models that start with "MG" go with the belt trigger, the remaining ones with the pump
  // trigger. "MG5" on a pump gun fails here, and so does "Chainsaw" on a belt gun.
  const bool belt_model = m.model.rfind("MG", 0) == 0;
  if (!m.model.empty() && (belt_model ? !belt : !pump)) fail("/model", "this recoil belongs to another trigger");
}

namespace {

// [SECTION] drawing the parts

struct Places {
  // In gun coordinates, with x growing towards the muzzle and y upwards.
  double rear, front, low, high;  // the body's box
  Vec muzzle, ejection, trigger;
};

// Measures the points the new parts are placed from. A sketch's bounds are local to its part, as
// {x0, y0, x1, y1}, so the body's position is added to bring them into the gun's frame. The
// drawing must already have a "body" part and a part for the "trigger" object.
Places places_of(const GunArt& art) {
  const PartArt* body = part_named(art, "body");
  const std::vector<double> b = body->sketch.bounds();
  return {b[0] + body->position.x, b[2] + body->position.x, b[1] + body->position.y, b[3] + body->position.y,
          art.muzzle, art.ejection, part_as(art, "trigger")->position};
}

/// The belt's path: from the box's front down in a sag and up into the feed under the barrel.
Vec belt_at(const GunArt& art, double t) {
  const PartArt& box = *part_as(art, "clip");
  const std::vector<double> b = box.sketch.bounds();
  const Places at = places_of(art);
  const Vec from{box.position.x + b[2] - 0.1, box.position.y + (b[1] + b[3]) * 0.5};
  const Vec to{at.front + 0.9, at.low + 0.15};
  // A straight line from box to feed, less a parabola that is 0 at both ends and deepest in the
  // middle: at t = 0.5 the factor 4 * t * (1 - t) is 1 and the belt hangs 0.9 below the line.
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t - 0.9 * 4 * t * (1 - t)};
}

// Samples the belt's path once for each pair of rounds, then uses the same samples for the strap,
// its links and the rounds, so that these stay lined up. The rounds go into art.rounds as a set on
// the "belt" part.
void draw_belt(const GunDescription& d, GunArt& art) {
  // The holder "clipGO" jolts with every shot; the belt's strap and rounds ride on it.
  PartArt& strap = add_part(art, "belt", "clipGO", {0, 0}, 22);
  const int pairs = kBelt / 2;
  Outline upper, lower;
  std::vector<Vec> centres;
  for (int i = 0; i < pairs; ++i) {
    // Samples sit in the middle of 25 equal steps, from t = 0.02 to t = 0.98, which leaves the
    // strap just short of both the box and the feed.
    const double t = (i + 0.5) / pairs;
    // A second point slightly further on gives the direction of the belt here. Turned by a quarter
    // and brought to length 1, it becomes the normal along which the strap's two edges lie 0.2
    // from the middle.
    const Vec c = belt_at(art, t), ahead = belt_at(art, std::min(1.0, t + 0.01));
    const Vec dir{ahead.x - c.x, ahead.y - c.y};
    const double len = std::hypot(dir.x, dir.y);
    const Vec n{-dir.y / len, dir.x / len};
    upper.push_back(c + n * 0.2);
    lower.push_back(c - n * 0.2);
    centres.push_back(c);
  }
  Outline band = upper;
  // The lower edge is added backwards so that the outline runs out along the top and home along
  // the bottom; in the same order as the upper edge, the band would cross itself.
  band.insert(band.end(), lower.rbegin(), lower.rend());
  strap.sketch.fill(band, d.colors.loader.mix(black, 0.35));
  // Joins the samples two by two, 0 with 1, 2 with 3 and so on. With 25 samples that makes 12
  // links and leaves the last sample without one.
  for (std::size_t i = 0; i + 1 < centres.size(); i += 2)
    strap.sketch.fill(bar(centres[i], centres[i + 1], 0.07), metal.mix(white, 0.35));
  // Two rows of rounds along the strap; round n counts from the feed back to the box.
  RoundSet rounds{"MetakR", "belt", 23, {}};
  for (int n = 0; n < kBelt; ++n) {
    // Two rounds share a sample, counted down from the feed: n = 0 and 1 use sample 24 at the
    // feed, n = 48 and 49 use sample 0 at the box. Even n takes the lower edge and odd n the
    // upper.
    const int pair = pairs - 1 - n / 2;
    const Vec c = centres[static_cast<std::size_t>(pair)];
    const Vec off = (n % 2 ? upper : lower)[static_cast<std::size_t>(pair)] - c;
    // Puts the round at 0.45 of the way from the middle to the edge, that is 0.09 out of 0.2,
    // which keeps the two rows apart and inside the strap.
    rounds.positions.push_back(c + off * 0.45);
  }
  art.rounds.push_back(std::move(rounds));
  // The feed tray the belt runs into, and the barrel cluster of a rotary gun.
  const Places at = places_of(art);
  // Stands on the same point where belt_at ends its path; if one moves, the other has to follow or
  // the belt misses the tray.
  PartArt& tray = add_part(art, "feed_tray", "", {at.front + 0.9, at.low + 0.15}, 42);
  tray.sketch.part(rounded(box(-0.45, -0.25, 0.45, 0.35), 0.08), d.colors.trim);
  tray.sketch.fill(box(-0.3, -0.05, 0.3, 0.05), d.colors.accent);
  const PartArt* barrel = part_named(art, "barrel");
  const std::vector<double> bb = barrel->sketch.bounds();
  // Shares the barrel's position, so the barrel's own local bounds can be used for the tubes and
  // the clamps without shifting them.
  PartArt& cluster = add_part(art, "barrel_cluster", "", barrel->position, 27);
  for (double dy : {-0.3, 0.0, 0.3})
    cluster.sketch.part(rounded(box(bb[0] + 0.4, dy - 0.11, bb[2] - 0.05, dy + 0.11), 0.05), metal.mix(white, 0.15), nullptr, 0.03);
  for (double x : {bb[0] + 0.8, (bb[0] + bb[2]) / 2, bb[2] - 0.45})
    cluster.sketch.part(rounded(box(x - 0.12, -0.48, x + 0.12, 0.48), 0.05), d.colors.accent, nullptr, 0.03);
}

// Splits the work of the bolt handle between two parts. Afterwards a lookup of "rel_button" gives
// the lever, and the bolt is found as "Repertir"; the clips and the template count on both names.
void draw_lever(const GunDescription& d, GunArt& art) {
  // The generic bolt handle becomes the bolt that the lever drives ("Repertir"); the lever hangs under the grip.
  PartArt* bolt = part_as(art, "rel_button");
  // Renamed before the lever is added, so that "rel_button" stands for a single part and lookups
  // by object do not come back with the bolt.
  bolt->object = "Repertir";
  const Places at = places_of(art);
  PartArt& lever = add_part(art, "lever", "rel_button", {0.55, at.low - 0.05}, 35);
  Sketch& s = lever.sketch;
  s.part(rounded({{0, 0.1}, {0.15, -0.1}, {-0.35, -1.2}, {-1.45, -1.55}, {-1.6, -1.3}, {-0.6, -1.0}, {-0.2, 0.05}}, 0.08),
         metal.mix(white, 0.2), nullptr, 0.05);
  s.fill(rounded(box(-1.3, -1.42, -0.7, -1.28), 0.05), d.colors.accent);
  s.ball({0, 0}, 0.1, d.colors.accent);
  // The x of "slide" is the length of the drag: it becomes XlockMax in the template. The turn is
  // what the lever's clips show, from 0 to 38 degrees and back.
  lever.motion["slide"] = {-0.8, 0};
  lever.motion["open_turn"] = 38;
}

// Adds the "lock" object that pump_gun later fits with the shotgun's safety logic.
void draw_safety_button(const GunDescription& d, GunArt& art) {
  // A cross-bolt safety above the trigger: the shotgun family's two-position lever.
  PartArt& p = add_part(art, "safety_button", "lock", {0.35, places_of(art).low + 0.22}, 48);
  p.sketch.part(rounded(box(-0.18, -0.09, 0.18, 0.09), 0.05), d.colors.accent, nullptr, 0.04);
  p.sketch.ball({-0.22, 0}, 0.07, Color{220, 40, 40});
  // The -25 of "safe" is repeated in the pump gun's "locked_auto" clip and in the rotation
  // pump_gun gives the lock. Semi and auto share 0, as this button has just two positions.
  p.motion["angles"] = {{"safe", -25}, {"semi", 0}, {"auto", 0}};
}

// Adds the "lock_2" object, next to any "lock" the gun has, so that the choice of burst stays
// apart from the safety.
void draw_burst_selector(const GunDescription& d, GunArt& art) {
  const Places at = places_of(art);
  PartArt& p = add_part(art, "burst_selector", "lock_2", {at.rear + 1.1, at.low + 0.35}, 49);
  Sketch& s = p.sketch;
  s.part(rounded({{0, -0.1}, {0.55, -0.06}, {0.63, 0}, {0.55, 0.06}, {0, 0.1}}, 0.04), d.colors.accent.mix(white, 0.2), nullptr, 0.04);
  s.ball({0, 0}, 0.14, metal.mix(white, 0.25));
  for (int i = 0; i < 3; ++i) s.disc({0.78, -0.3 + i * 0.3}, 0.05, i == 0 ? white : d.colors.accent);
  // The burst clips run between these same angles, and the template stands the lever at 30, its
  // "one" position.
  p.motion["angles"] = {{"one", 30}, {"two", 0}, {"auto", -30}};
}

// Hinged at the body's rear, halfway up, with the stock drawn backwards from the hinge, so that a
// turn about the part's origin folds it.
void draw_folding_stock(const GunDescription& d, GunArt& art) {
  const Places at = places_of(art);
  PartArt& p = add_part(art, "folding_stock", "kundak", {at.rear, (at.low + at.high) / 2}, 14);
  Sketch& s = p.sketch;
  const Color col = d.colors.stock;
  s.part(bar({0.1, 0.2}, {-3.0, 0.15}, 0.24), col);
  s.part(bar({0.1, -0.3}, {-2.9, -1.2}, 0.22), col);
  s.part(rounded(box(-3.3, -1.45, -2.95, 0.4), 0.1), d.colors.grip);
  s.ball({0.05, 0}, 0.16, metal.mix(white, 0.3));
  // Short of a half turn: the upper arm's end at (-3.0, 0.15) comes to about (2.9, -0.8), ahead of
  // the hinge and a little below it. mechanism_clips takes the angle from here.
  p.motion["fold_turn"] = 168;
}

Outline hammer_outline() {
  return rounded({{-0.15, -0.13}, {0.15, -0.13}, {0.18, 0.38}, {0.05, 0.62}, {-0.34, 0.78}, {-0.4, 0.62}, {-0.16, 0.45}}, 0.05);
}

// Adds the hammer under the object name its script goes by; hammer() in the template step repeats
// the same choice of name, so both have to be changed together. Only the flint hammer gets a shape
// of its own and a frizzen, while the lever and hand hammers share one outline.
void draw_hammer(const GunDescription& d, GunArt& art) {
  const Places at = places_of(art);
  const std::string& k = d.mechanism.hammer;
  const std::string object = k == "flint" ? "Oroz" : k == "lever" ? "oroz" : "Hammer";
  // A hand hammer on a gun with an attached launcher is the launcher's, at its breech under the barrel.
  const PartArt* launcher = k == "hand" ? part_named(art, "launcher") : nullptr;
  const Vec where = launcher ? launcher->position + Vec{-0.55, -0.2} : Vec{at.rear + 0.6, at.high - 0.1};
  PartArt& p = add_part(art, k + "_hammer", object, where, 47);
  Sketch& s = p.sketch;
  if (k == "flint") {
    // A swan-necked cock with a flint in its jaws, and the steel and pan it strikes.
    s.part(rounded({{-0.14, -0.12}, {0.14, -0.12}, {0.22, 0.3}, {0.02, 0.55}, {0.28, 0.8}, {0.05, 0.95}, {-0.3, 0.72}, {-0.15, 0.42}}, 0.05),
           metal.mix(white, 0.3), nullptr, 0.05);
    s.part(rounded(box(-0.38, 0.68, -0.05, 0.98), 0.04), Color{90, 90, 96});
    s.fill(box(-0.34, 0.9, -0.1, 1.02), Color{200, 200, 190});
    s.ball({0, 0}, 0.09, d.colors.accent);
    PartArt& pan = add_part(art, "frizzen", "", {at.rear + 1.35, at.high - 0.05}, 46);
    pan.sketch.part(rounded(box(-0.2, -0.05, 0.2, 0.75), 0.05), metal.mix(white, 0.2));
    pan.sketch.part(rounded(box(-0.35, -0.15, 0.35, 0.05), 0.04), d.colors.accent);
  } else {
    s.part(hammer_outline(), metal.mix(white, 0.2), nullptr, 0.05);
    for (int i = 0; i < 3; ++i) s.fill(box(-0.32 + i * 0.09, 0.62, -0.28 + i * 0.09, 0.74), metal.mix(black, 0.4));
    s.ball({0, 0}, 0.08, d.colors.accent);
  }
  // The same angle as `full` in mechanism_clips, which does not read it from here.
  p.motion["cocked_turn"] = 42;
}

// Adds a second, smaller trigger 0.42 behind the main one, and a sliver on the main trigger. The
// sliver is a child of "trigger" at local (0, 0), so it moves along when the trigger is pulled and
// its own clips only add a small turn.
void draw_set_trigger(const GunDescription& d, GunArt& art) {
  const Places at = places_of(art);
  PartArt& p = add_part(art, "set_trigger", "setTrigger", {at.trigger.x - 0.42, at.trigger.y - 0.05}, 31);
  p.sketch.part(rounded({{-0.06, 0}, {0.06, 0}, {0.02, -0.55}, {-0.12, -0.75}, {-0.16, -0.68}, {-0.08, -0.5}}, 0.03),
                d.colors.accent.mix(black, 0.2), nullptr, 0.03);
  PartArt& set = add_part(art, "set_lever", "Okidac", {0, 0}, 33);
  set.parent = "trigger";
  set.sketch.fill(rounded(box(0.02, -0.3, 0.1, 0.05), 0.03), d.colors.accent);
}

// Lays a guide bar with a chain over the barrel, in the barrel's own frame.
void draw_chain_bar(const GunDescription& d, GunArt& art) {
  const PartArt* barrel = part_named(art, "barrel");
  const std::vector<double> b = barrel->sketch.bounds();
  PartArt& p = add_part(art, "chain_bar", "", barrel->position, 27);
  Sketch& s = p.sketch;
  s.part(rounded(box(b[0] + 0.3, -0.42, b[2], 0.42), 0.4), metal.mix(white, 0.35), nullptr, 0.05);
  // Each tooth is 0.2 wide, so stopping 0.2 before the bar's front keeps the last one from
  // sticking out past it. Teeth come in pairs, mirrored above and below the bar.
  for (double x = b[0] + 0.5; x < b[2] - 0.2; x += 0.3) {
    s.fill({{x, 0.42}, {x + 0.15, 0.58}, {x + 0.2, 0.42}}, d.colors.accent);
    s.fill({{x, -0.42}, {x + 0.15, -0.58}, {x + 0.2, -0.42}}, d.colors.accent);
  }
}

// The chamber round is drawn for every pump trigger, as the action's component refers to it; the
// see-through tube and its rounds only where the description asks for them.
void draw_chamber_and_tube(const GunDescription& d, GunArt& art) {
  const Places at = places_of(art);
  PartArt& chamber = add_part(art, "chamber_round", "metakCev", at.ejection, 41);
  chamber.sketch = draw_round(1);
  if (!d.mechanism.tube) return;
  // Under the barrel ahead of the pump's stroke, on the pump's own axis.
  const PartArt& pump = *part_as(art, "rel_button");
  // The right edge of the handle at rest, in the gun's frame, plus a small gap. The handle's
  // bounds are local, hence the added position.
  const double ahead = pump.position.x + pump.sketch.bounds()[2] + 0.15;
  PartArt& tube = add_part(art, "tube", "", {ahead, pump.position.y}, 25);
  tube.sketch.fill(rounded(box(0, -0.17, 1.6, 0.17), 0.15), Color{150, 210, 235, 90});
  tube.sketch.glint({0.1, 0.09}, {1.5, 0.09}, 0.03, Color{150, 210, 235});
  RoundSet rounds{"tube_round_", "tube", 26, {}};
  // At 0.25, 0.61, 0.97 and 1.33 along a tube 1.6 long. pump_gun looks for four rounds by number,
  // so a change in the count has to be made there too.
  for (int i = 0; i < 4; ++i) rounds.positions.push_back({0.25 + 0.36 * i, 0});
  art.rounds.push_back(std::move(rounds));
}

}  // namespace

// Adds the parts the block asks for; a key that is not set adds none. The lever is drawn before
// the chamber and tube, because it changes which part answers to "rel_button" and the tube is
// placed from that part.
void draw_mechanism(const GunDescription& d, GunArt& art) {
  const MechanismDescription& m = d.mechanism;
  if (m.trigger == "gatling") draw_belt(d, art);
  if (m.action == "lever") draw_lever(d, art);
  if (m.trigger == "pump") {
    draw_safety_button(d, art);
    draw_chamber_and_tube(d, art);
  }
  if (m.model == "Chainsaw") draw_chain_bar(d, art);
  if (m.selector == "burst") draw_burst_selector(d, art);
  if (m.stock == "folding") draw_folding_stock(d, art);
  if (!m.hammer.empty()) draw_hammer(d, art);
  if (m.set_trigger) draw_set_trigger(d, art);
}

namespace {

// [SECTION] clips of the parts

Json turn_clip(double length, double from, double to) {
  Json c;
  c["length"] = length;
  c["tracks"] = Json::array({{{"path", ""}, {"rotation_z", Json::array({Json::array({0, r3(from)}), Json::array({r3(length), r3(to)})})}}});
  return c;
}
// Moves in a straight line between two local positions, with z held at 0. The track sets the
// position itself and not an offset, so a part that does not rest at its parent's origin needs its
// resting place in both points.
Json move_clip(double length, Vec from, Vec to) {
  Json c;
  c["length"] = length;
  c["tracks"] = Json::array({{{"path", ""},
                              {"position", Json::array({Json::array({0, r3(from.x), r3(from.y), 0.0}),
                                                        Json::array({r3(length), r3(to.x), r3(to.y), 0.0})})}}});
  return c;
}
// Gives the clip a single event, replacing any it had. It works on a copy, so a clip just made can
// be passed straight in.
Json with_event(Json clip, double at, const char* method) {
  clip["events"] = Json::array({Json::array({r3(at), method})});
  return clip;
}

}  // namespace

// Adds the mechanism's clips to a clip sheet that already holds the generic ones, and overwrites
// those of the same name. The names have to match those listed for the animators and animation
// players in the template step.
void mechanism_clips(const GunDescription& d, const GunArt& art, Json& c) {
  const MechanismDescription& m = d.mechanism;
  // A generic gun keeps its clip sheet untouched.
  if (m.generic()) return;
  // The round leaving a see-through magazine is the generic trigger's; the other triggers' clips call nothing.
  if (m.trigger != "generic")
    for (const char* clip : {"trigger_back", "triggerOdPolaDoKraja"}) c[clip].erase("events");
  if (m.trigger == "pump") {
    // The lever on a lever gun, otherwise the pump or handle; draw_lever has seen to that by
    // renaming the bolt.
    const PartArt& part = *part_as(art, "rel_button");
    const double travel = part.motion.at("slide")[0].get<double>();
    if (m.action == "lever") {
      const double open = part.motion.value("open_turn", 38.0);
      c["rel_part_back2"] = turn_clip(0.12, 0, open);
      // The event sits at 0.12, the very end of the clip, so the method is called once the stroke
      // is complete and not on the way.
      c["rel_part_fwd2"] = with_event(turn_clip(0.12, open, 0), 0.12, "SarzerReklama");
      const PartArt& bolt = *part_as(art, "Repertir");
      // The bolt's clips set its position in full, so they start from where it is drawn. Its
      // strokes last 0.12 like the lever's, which brings both to a stop together.
      const Vec rest = bolt.position, back = rest + Vec{-0.9, 0};
      c["repetirIdle"] = move_clip(0.05, rest, rest);
      c["repetirLevo"] = move_clip(0.12, rest, back);
      c["repetirDesno"] = move_clip(0.12, back, rest);
    } else {
      // The part rides on its axis at local x 0 (rest) to the travel back; the drag places it the same way.
      c["rel_part_back2"] = move_clip(0.12, {0, 0}, {travel, 0});
      c["rel_part_fwd2"] = with_event(move_clip(0.12, {travel, 0}, {0, 0}), 0.12, "SarzerReklama");
    }
    // The round going into the chamber: the chamber round shows as the stroke comes forward.
    Json chamber;
    chamber["length"] = 0.1;
    chamber["tracks"] = Json::array({{{"path", ""}, {"visible", Json::array({Json::array({0, true})})}}});
    c["UbaciMetak"] = std::move(chamber);
    // The kalas selector writes a clip of this same name with other angles. The two do not meet,
    // since that selector needs a belt gun and this branch a pump trigger.
    c["locked_auto"] = turn_clip(0.08, -25, 0);
  }
  if (m.selector == "kalas") {
    // From the top: safe, full automatic, semi-automatic.
    c["lever_locked"] = turn_clip(0.05, 30, 30);
    c["lever_auto"] = turn_clip(0.05, 0, 0);
    c["locked_auto"] = turn_clip(0.1, 30, 0);
    c["auto_semi"] = turn_clip(0.1, 0, -30);
    c["semi_auto"] = turn_clip(0.1, -30, 0);
    c["auto_locked"] = turn_clip(0.1, 0, 30);
  }
  if (m.selector == "burst") {
    // Steps through 30 for single, 0 for double and -30 for automatic, and back the same way, so
    // there is no jump between two clips played in turn.
    c["single_double"] = turn_clip(0.08, 30, 0);
    c["double_auto"] = turn_clip(0.08, 0, -30);
    c["auto_double"] = turn_clip(0.08, -30, 0);
    c["double_single"] = turn_clip(0.08, 0, 30);
  }
  if (m.stock == "folding") c["buttAnimIn"] = turn_clip(0.25, 0, part_as(art, "kundak")->motion.value("fold_turn", 168.0));
  if (!m.hammer.empty()) {
    // Cocking goes in two steps that join at `half`: 0 to 20, then 20 to 42. The falling clips all
    // start from 42, so they suit a hammer that is fully cocked.
    const double full = 42, half = 20;
    c["orozIdle"] = turn_clip(0.05, 0, 0);
    c["orozHalfCock"] = turn_clip(0.12, 0, half);
    c["orozFullCock"] = turn_clip(0.12, half, full);
    c["orozFwd"] = turn_clip(0.04, full, 0);
    c["orozDeCock"] = turn_clip(0.3, full, 0);
    c["orozDeCockF"] = turn_clip(0.04, full, 0);
    // As long as the cross-fade the hammer's script plays it with, so that the hammer ends where the clip does.
    c["HammerCocked"] = turn_clip(0.3, 0, full);
  }
  if (m.set_trigger) {
    c["setTriggerIdle"] = turn_clip(0.05, 0, 0);
    // A negative turn swings the hanging trigger backwards: its tip, 0.75 below the pivot, moves
    // about 0.23 to the rear.
    c["setTriggerBack"] = turn_clip(0.06, 0, -18);
    c["setTriggerFwd"] = turn_clip(0.08, -18, 0);
    c["setMainIdle"] = turn_clip(0.05, 0, 0);
    c["setMainTrig"] = turn_clip(0.05, 0, 8);
  }
}

namespace {

// [SECTION] the template

/// Every object of the template with its path from the template's root ("Rotate/trigger").
void each_object(Json& o, const std::string& path, const std::function<void(Json&, const std::string&)>& visit) {
  visit(o, path);
  if (!o.contains("children")) return;
  for (Json& c : o["children"]) each_object(c, (path.empty() ? "" : path + "/") + c["name"].get<std::string>(), visit);
}

// Finds objects in the template by name. It keeps no index and searches the tree at each call, so
// names that were changed or objects that were added a moment ago are seen.
struct Template {
  Json& root;
  // Gives the first object of that name in tree order, or null, and its path if asked. The root
  // itself is not searched and does not appear in the path. The pointer leads into the tree: once
  // the array holding the object grows or is replaced, look it up again.
  Json* find(const std::string& name, std::string* path = nullptr) {
    Json* found = nullptr;
    for (Json& c : root["children"])
      each_object(c, c["name"].get<std::string>(), [&](Json& o, const std::string& p) {
        // The walk goes on to the end after a match; testing `found` keeps a later object of the
        // same name from taking its place.
        if (!found && o["name"] == name) {
          found = &o;
          if (path) *path = p;
        }
      });
    return found;
  }
  // Gives an empty path when no object has the name.
  std::string path(const std::string& name) {
    std::string p;
    find(name, &p);
    return p;
  }
  Json& rotate() { return *find("Rotate"); }
};

// The first component of that type, or null. It points into the object's component list, so copy
// what is needed before that list is replaced.
Json* component(Json& o, const char* type) {
  for (Json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// Swaps the generic trigger component for the gun's own and keeps the others in their order, so
// the trigger object's sprite, finger area and the like stay as they were.
void set_trigger_component(Json& trigger, Json replacement) {
  Json kept = Json::array();
  for (Json& c : trigger["components"]) {
    const std::string type = c["type"];
    kept.push_back(type == "mguntrigger" ? replacement : c);
  }
  trigger["components"] = std::move(kept);
}

Json particles(int burst, double speed, double direction, double spread, double size, double lifetime, const char* color,
               double gravity, const std::string& sprite = {}) {
  Json p{{"type", "ParticleSystem"}, {"burst", burst}, {"lifetime", lifetime}, {"speed", speed}, {"direction", direction},
         {"spread", spread}, {"size", size}, {"end_size", 1}, {"color", color}, {"gravity", gravity}, {"layer", "Effects"}};
  // The key is left out when no sprite is named, instead of being written with nothing in it.
  if (!sprite.empty()) p["sprite"] = sprite;
  return p;
}

// Replaces the trigger with the belt gun's, and adds smoke at the muzzle and falling links at the
// ejection port.
void belt_gun(const GunDescription& d, Template& t) {
  const MechanismDescription& m = d.mechanism;
  const std::string belt = t.path("clipGO");
  Json g{{"type", "gatlingtrigger"},
         {"fireRate", d.fire.rate},
         {"GunShot", d.fire.sound},
         {"Shells_falls", "shell_fall"},
         {"Locked", "dry_click"},
         {"SmokedBarrel", "smoke_hiss"}};
  Json rounds = Json::array();
  // The trigger refers to its rounds by full path, "MetakR1" to "MetakR50" under the belt's
  // holder. draw_belt numbers them from the feed, so the list begins with the round next to be
  // fed.
  for (int i = 1; i <= kBelt; ++i) rounds.push_back(belt + "/MetakR" + std::to_string(i));
  g["MetakR"] = std::move(rounds);
  if (m.short_belt) g["shortRed"] = true;
  // The model's name is itself the key of the flag, so the words allowed in read_mechanism must be
  // spelled as the component expects them.
  if (!m.model.empty()) g[m.model] = true;
  set_trigger_component(*t.find("trigger"), std::move(g));
  Json& parts = t.rotate()["children"];
  const Json& muzzle = (*t.find("Smoke"))["position"];
  const Json& ejection = (*t.find("Caure"))["position"];
  // The new objects copy the positions of the existing "Smoke" and "Caure" objects and join them
  // under "Rotate", so they move with the gun.
  parts.push_back({{"name", "Smoke1"}, {"position", muzzle},
                   {"components", Json::array({particles(3, 0.9, 70, 30, 0.4, 1.4, "#e8e8e8a0", -0.3)})}});
  parts.push_back({{"name", "Links"}, {"position", ejection},
                   {"components", Json::array({particles(1, 2.5, 250, 30, 0.12, 0.8, "#8a8f96", 9)})}});
  // A belt gun's lever has two positions unless it is the three-position one.
  if (Json* lever = t.find("lock"))
    if (Json* s = component(*lever, "swipeHoriz")) s->erase("threeStates");
}

// Rebuilds the "lock" object around a child that carries the picture. Turning only the child
// leaves the finger area still while the lever moves.
void kalas_lever(const GunDescription& d, Template& t) {
  Json& lock = *t.find("lock");
  // The lever's drawing turns on "Kocnica"; "lock" keeps the finger area, the sound and the lever's logic.
  Json sprite = *component(lock, "SpriteRenderer");
  // Rotation and first state have to show the same position: 30 with "lever_locked" for a gun that
  // starts on safe, 0 with "lever_auto" otherwise.
  Json kocnica{{"name", "Kocnica"},
               {"rotation", Json::array({0, 0, d.fire.starts_safe ? 30 : 0})},
               {"components", Json::array({sprite, {{"type", "Animator"},
                                                    {"states", states(d, {d.fire.starts_safe ? "lever_locked" : "lever_auto",
                                                                          "locked_auto", "auto_semi", "semi_auto", "auto_locked"})}}})}};
  // The turn now belongs to the child; any angle left on the parent would be added to it.
  lock["rotation"] = Json::array({0, 0, 0});
  Json kalas{{"type", "kalasLock"}, {"on", "selector_click"}, {"off", "dry_click"}};
  if (!d.fire.starts_safe) kalas["lockFree"] = true;
  lock["components"] = Json::array({*component(lock, "BoxCollider"), {{"type", "SoundSource"}}, std::move(kalas)});
  lock["children"] = Json::array({std::move(kocnica)});
}

// Fits the pump trigger, its safety and the hand-worked action. All three are set up from the same
// few flags, which is why "lockFree" and "Transp" are written in more than one place.
void pump_gun(const GunDescription& d, const GunArt& art, Template& t) {
  const MechanismDescription& m = d.mechanism;
  Json s{{"type", "shotguntrigger"},
         {"fireRate", d.fire.rate},
         {"GunShot", d.fire.sound},
         {"Locked", "dry_click"},
         {"LockedReleased", "trigger_release"}};
  // Without a safety the trigger starts unlocked. The safety component gets the same flag and the
  // lock stands at 0 instead of -25, so that logic and picture agree from the start.
  if (!m.safe) s["lockFree"] = true;
  if (!m.model.empty()) s[m.model] = true;
  if (m.tube) s["Transp"] = true;
  if (m.semi) s["SemiAuto"] = true;
  if (m.hammer == "lever") s["Oroz"] = true;
  set_trigger_component(*t.find("trigger"), std::move(s));

  // The safety.
  Json& lock = *t.find("lock");
  Json safety{{"type", "swipeLockShotgun"}, {"on", "selector_click"}, {"off", "dry_click"},
              {"movePosOnZoom", Json::array({-1.5, 0.5, 1})}, {"movePosOnZoom43", Json::array({-1.2, 0.5, 1})}};
  if (!m.safe) safety["lockFree"] = true;
  Json kept = Json::array();
  // Takes the place of the generic swipe component in the list; the lock's other components are
  // kept.
  for (Json& c : lock["components"]) kept.push_back(c["type"] == "swipeHoriz" ? safety : c);
  lock["components"] = std::move(kept);
  lock["rotation"] = Json::array({0, 0, m.safe ? -25 : 0});

  // The action: the part rides on its axis from local x 0 at rest; the slide it rides on stands where it rests.
  const PartArt& part = *part_as(art, "rel_button");
  const double travel = part.motion.at("slide")[0].get<double>();
  Json& action = *t.find("rel_button");
  // The drag runs from 0 at rest to the part's slide, negative for a pull to the rear: -0.8 on a
  // lever gun. mechanism_clips moves a pump over the same distance.
  Json g{{"type", "gizmoShotgun"}, {"XlockMin", 0}, {"XlockMax", r3(travel)},
         {"metakCev", t.path("metakCev")}, {"Bull_Fall", "round_fall"}, {"Shell_Fall", "shell_fall"}};
  if (m.action == "lever") {
    g["leverAction"] = true;
    g["Gun_Reload_Back"] = "lever_open";
    g["Gun_Reload_Fwd"] = "lever_close";
  } else if (m.action == "pump") {
    g["sacmara"] = true;
    g["Gun_Reload_Back"] = "pump_back";
    g["Gun_Reload_Fwd"] = "pump_forward";
  } else {
    // The remaining action is the cord, which read_mechanism leaves as the only other choice for a
    // pump trigger.
    g["gatling"] = true;
    g["Gun_Reload_Back"] = "cord_pull";
    g["Gun_Reload_Fwd"] = "handle_forward";
  }
  if (m.tube) g["Transp"] = true;
  Json parts = Json::array();
  for (Json& c : action["components"]) {
    const std::string type = c["type"];
    if (type == "gizmo" || type == "Animator") continue;  // the drag, not a state, places the part
    if (type == "Animation") c["clips"] = clip_list(d, {"rel_part_back2", "rel_part_fwd2", "UbaciMetak"});
    parts.push_back(c);
  }
  parts.push_back(std::move(g));
  action["components"] = std::move(parts);
  if (Json* chamber = t.find("metakCev"))
    (*chamber)["components"][0]["visible"] = false;
  if (m.action == "lever") {
    // The finger goes into the lever's loop, clear of the trigger inside it.
    const std::vector<double> b = part.sketch.bounds();
    for (Json& c : action["components"])
      if (c["type"] == "BoxCollider") {
        // The area covers the lever's lower rear: 1.1 wide from the left edge of the drawing, and
        // from 0.15 below its lowest point to 0.75 above it. hammer_collider measures this area,
        // so it has to be in place before the hammer is fitted.
        c["center"] = Json::array({r3(b[0] + 0.55), r3(b[1] + 0.3), -0.4});
        c["size"] = Json::array({1.1, 0.9, 0.2});
      }
    Json& bolt = *t.find("Repertir");
    // Keeps only the bolt's first component and gives it an animator; what it had as a handle
    // goes, since the lever is now the part that is worked.
    bolt["components"] = Json::array({bolt["components"][0],
                                      {{"type", "Animator"}, {"states", states(d, {"repetirIdle", "repetirLevo", "repetirDesno"})}}});
  }
  // The hopper tells the trigger when the tube empties and fills again with it.
  if (m.tube)
    if (Json* hopper = component(*t.find("clip"), "clip_script")) (*hopper)["Transp"] = true;
  // The see-through tube's rounds carry the names the action and the trigger look for.
  for (int i = 1; i <= 4; ++i)
    if (Json* round = t.find("tube_round_" + std::to_string(i))) (*round)["name"] = "MetakT" + std::to_string(i);
}

// Centres the finger area on the drawing and makes each side at least 0.9, so that small parts can
// still be hit: the set trigger, about 0.2 by 0.75, gets 0.9 by 0.9. A larger lift brings the area
// nearer the finger, in front of those behind it.
Json box_collider(const PartArt& p, double lift) {
  std::vector<double> b = p.sketch.bounds();
  const double w = std::max(b[2] - b[0], 0.9), h = std::max(b[3] - b[1], 0.9);
  return {{"type", "BoxCollider"},
          {"center", Json::array({r3((b[0] + b[2]) / 2), r3((b[1] + b[3]) / 2), r3(-lift)})},
          {"size", Json::array({r3(w), r3(h), 0.2})}};
}

/// The hammer's finger area. Where it would reach down over the reload handle's, anywhere along the handle's
/// stroke, it starts at the handle's top instead: the hammer lies nearer the finger, and a touch on the handle
/// would cock it.
Json hammer_collider(const PartArt& hammer, const PartArt* handle, Template& t) {
  Json box = box_collider(hammer, 0.5);
  const Json* area = handle ? component(*t.find(handle->object), "BoxCollider") : nullptr;
  if (!area) return box;
  // Only the distance along x counts; a handle without a slide is treated as standing still.
  const double stroke = handle->motion.contains("slide") ? handle->motion["slide"][0].get<double>() : 0;
  // Both areas in the frame of the hammer's pivot.
  const Vec at = handle->position - hammer.position;
  const double cx = at.x + (*area)["center"][0].get<double>(), w = (*area)["size"][0].get<double>() / 2;
  const double cy = at.y + (*area)["center"][1].get<double>(), h = (*area)["size"][1].get<double>() / 2;
  const double top = cy + h;
  const double x = box["center"][0], half_w = box["size"][0].get<double>() / 2;
  const double y = box["center"][1], half_h = box["size"][1].get<double>() / 2;
  // The stroke widens the handle's area on the side it moves to: a pull of -0.8 shifts the left
  // limit by 0.8 and leaves the right one alone.
  const bool beside = x + half_w < cx - w + std::min(stroke, 0.0) || x - half_w > cx + w + std::max(stroke, 0.0);
  // No clash if the hammer lies to one side, wholly above the handle's area or wholly below it;
  // the area is then left as it was.
  if (beside || y - half_h >= top || y + half_h <= cy - h) return box;
  // Starts at the handle's top and stays at least 0.9 high. With the top at 0.5 and the hammer's
  // area ending at 0.8, the new one runs from 0.5 to 1.4: centre 0.95, height 0.9.
  const double upper = std::max(y + half_h, top + 0.9);
  box["center"][1] = r3((top + upper) / 2);
  box["size"][1] = r3(upper - top);
  return box;
}

// Fits the hammer drawn by draw_hammer with its finger area, sound, clips and script. The flint
// and lever hammers move between animator states, the hand hammer plays a single clip.
void hammer(const GunDescription& d, const GunArt& art, Template& t) {
  const std::string& k = d.mechanism.hammer;
  const std::string object = k == "flint" ? "Oroz" : k == "lever" ? "oroz" : "Hammer";
  Json& o = *t.find(object);
  const PartArt& p = *part_as(art, object);
  // A copy, because the object's component list is replaced as a whole further down.
  Json sprite = *component(o, "SpriteRenderer");
  Json list = Json::array({sprite, hammer_collider(p, part_as(art, "rel_button"), t), {{"type", "SoundSource"}}});
  if (k == "flint") {
    list.push_back({{"type", "Animator"}, {"states", states(d, {"orozIdle", "orozHalfCock", "orozFullCock", "orozFwd"})}});
    list.push_back({{"type", "orozFlint"}, {"cock", "hammer_cock"}, {"cockOFF", "dry_click"}});
    (*component(*t.find("trigger"), "mguntrigger"))["Flint"] = true;
  } else if (k == "lever") {
    list.push_back({{"type", "Animator"},
                    {"states", states(d, {"orozIdle", "orozHalfCock", "orozFullCock", "orozDeCock", "orozDeCockF"})}});
    list.push_back({{"type", "orozShotgun"}, {"cock", "hammer_cock"}});
  } else {
    list.push_back({{"type", "Animation"}, {"clips", clip_list(d, {"HammerCocked"})}});
    list.push_back({{"type", "hammerScript"}, {"cock", "hammer_cock"}});
  }
  o["components"] = std::move(list);
  // The toolbar's button 5 works the hammer.
  t.root["components"][0]["scrAttGrenade"] = t.path(object);
}

}  // namespace

// Rewrites the finished generic template for the gun's mechanism; a generic gun is left as it is.
// The root's first component is taken to be the toolbar, and it is given the paths of the parts
// its buttons work.
void apply_mechanism(const GunDescription& d, const GunArt& art, Json& root) {
  const MechanismDescription& m = d.mechanism;
  if (m.generic()) return;
  Template t{root};
  Json& toolbar = root["components"][0];
  if (m.trigger == "gatling") belt_gun(d, t);
  if (m.selector == "kalas") kalas_lever(d, t);
  if (m.trigger == "pump") {
    // Has to come before the hammer: it moves a lever gun's finger area, and the hammer's own area
    // is cut to keep clear of it.
    pump_gun(d, art, t);
    toolbar["scrLOCK"] = t.path("lock");
  }
  if (m.selector == "burst") {
    Json& o = *t.find("lock_2");
    o["components"] = Json::array({*component(o, "SpriteRenderer"), box_collider(*part_as(art, "lock_2"), 0.5),
                                   {{"type", "SoundSource"}, {"clip", "selector_click"}},
                                   {{"type", "Animation"}, {"clips", clip_list(d, {"single_double", "double_auto", "auto_double", "double_single"})}},
                                   {{"type", "lock_script_kriss_2"}}});
    // Stands the selector on single fire, the angle from which the "single_double" clip starts.
    o["rotation"] = Json::array({0, 0, 30});
    toolbar["scrFrontHandle"] = t.path("lock_2");
  }
  if (m.stock == "folding") {
    Json& o = *t.find("kundak");
    o["components"] = Json::array({*component(o, "SpriteRenderer"), box_collider(*part_as(art, "kundak"), 0.1),
                                   {{"type", "SoundSource"}, {"clip", "stock_fold"}},
                                   {{"type", "Animation"}, {"clips", clip_list(d, {"buttAnimIn"})}}, {{"type", "kundak"}}});
    toolbar["scrGunStock"] = t.path("kundak");
  }
  if (!m.hammer.empty()) hammer(d, art, t);
  if (m.hammer == "flint") root["tag"] = "flint";
  if (m.set_trigger) {
    Json& o = *t.find("setTrigger");
    o["components"] = Json::array({*component(o, "SpriteRenderer"), box_collider(*part_as(art, "setTrigger"), 0.6),
                                   {{"type", "SoundSource"}},
                                   {{"type", "Animator"}, {"states", states(d, {"setTriggerIdle", "setTriggerBack", "setTriggerFwd"})}},
                                   {{"type", "setTrigger"}, {"trigPress", "trigger_release"}, {"trigRelease", "dry_click"}, {"Off", "button_short"}}});
    Json& set = *t.find("Okidac");
    // Added to what the sliver already has, so its picture stays; "setMainIdle" comes first and is
    // the state it rests in.
    set["components"].push_back({{"type", "Animator"}, {"states", states(d, {"setMainIdle", "setMainTrig"})}});
  }
}

}  // namespace gun_art
