/*
 * Turns one JSON file into a GunDescription, or throws a DescriptionError at the first thing wrong
 * in it. read_description parses the text, wraps the root in a Node and walks down section by
 * section; a child Node carries its parent's path plus one key, so a check deep in the tree can
 * still say where it stands. Choices and ranges are checked while a value is read. Rules that join
 * two sections run near the end, because they compare fields that earlier sections fill in. A
 * missing optional key keeps the struct's default or takes a fallback given here.
 */
#include "tools/gun_art/gun_description.hpp"

#include <fstream>
#include <initializer_list>
#include <set>
#include <utility>

namespace gun_art {

namespace {

// A place in the file being read, so that every complaint names the file and the JSON path.
class Node {
 public:
  // The Node keeps a pointer to the JSON value, not a copy, so the parsed document must outlive
  // it. File and path are its own strings.
  Node(const nlohmann::json& j, std::string file, std::string path)
      : j_(&j), file_(std::move(file)), path_(std::move(path)) {}

  // An empty path is the root and prints as "/"; deeper paths already begin with a slash, as in
  // "/fire/rate". Being noreturn lets kind() end in a call to fail() without a return after it.
  [[noreturn]] void fail(const std::string& why) const {
    throw DescriptionError(file_ + ": " + (path_.empty() ? "/" : path_) + ": " + why);
  }

  /// Fails on keys that are not in `known`, so a misspelt key is not silently ignored.
  void only(std::initializer_list<const char*> known) const {
    // Must come before the loop: asking an iterator for key() on an array or a plain value makes
    // the JSON library throw its own error, without file or path.
    if (!j_->is_object()) fail("expected an object");
    std::set<std::string> ok(known.begin(), known.end());
    // The complaint comes from a Node made for the offending child, so the path ends in the
    // unknown key and not in its parent.
    for (auto it = j_->begin(); it != j_->end(); ++it)
      if (!ok.count(it.key())) Node(it.value(), file_, path_ + "/" + it.key()).fail("unknown key");
  }
  // False for a value that is not an object, too. The sight section relies on this to tell a plain
  // word from an object.
  [[nodiscard]] bool has(const char* key) const { return j_->contains(key); }
  [[nodiscard]] Node operator[](const char* key) const {
    if (!j_->contains(key)) fail(std::string("missing \"") + key + "\"");
    return Node(j_->at(key), file_, path_ + "/" + key);
  }

  [[nodiscard]] std::string text() const {
    if (!j_->is_string()) fail("expected a string");
    return j_->get<std::string>();
  }
  // The list of allowed words grows while the loop compares, so it is complete by the time nothing
  // has matched and the message needs it.
  [[nodiscard]] std::string kind(std::initializer_list<const char*> allowed) const {
    std::string v = text();
    std::string list;
    for (const char* a : allowed) {
      if (v == a) return v;
      list += std::string(list.empty() ? "" : ", ") + a;
    }
    fail("\"" + v + "\" is not one of " + list);
  }
  // Both ends of the range are allowed, and whole numbers pass as well as fractions. Callers that
  // store an int cut the fraction off: 7.9 ports become 7.
  [[nodiscard]] double number(double lo, double hi) const {
    if (!j_->is_number()) fail("expected a number");
    double v = j_->get<double>();
    if (v < lo || v > hi) fail("expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
  [[nodiscard]] Color color() const {
    std::string s = text();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // The length is tested first, so s[0] is not looked at in an empty string; the loop then stops
    // at the first character that is no hex digit.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
    if (!ok) fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Joins two digits, and runs only after the check, so hex() cannot give -1 here. "#8a5830"
    // reads 8*16+10 = 138, then 88, then 48. With seven characters there is no alpha pair and the
    // colour is opaque.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : std::uint8_t{255}};
  }
  template <class F>
  void each(F&& f) const {
    if (!j_->is_array()) fail("expected an array");
    // The index becomes part of the path, as in "/colors/camo/2". An empty array simply calls f no
    // times.
    for (std::size_t i = 0; i < j_->size(); ++i) f(Node((*j_)[i], file_, path_ + "/" + std::to_string(i)));
  }

 private:
  const nlohmann::json* j_;
  std::string file_;
  std::string path_;
};

void read_colors(const Node& n, Palette& p) {
  n.only({"body", "trim", "grip", "accent", "loader", "tank", "stock", "wood", "second", "camo"});
  p.body = n["body"].color();
  p.trim = n["trim"].color();
  p.grip = n["grip"].color();
  p.accent = n["accent"].color();
  p.loader = n["loader"].color();
  p.tank = n["tank"].color();
  // The tank is tinted at run time by multiplying its colours; a dark tank would hide the tint.
  if (p.tank.r + p.tank.g + p.tank.b < 3 * 170) n["tank"].fail("a tank must be light (each channel about 170 or more) to show its tint");
  // The optional colours fall back on ones read above, so trim and body have to be read first.
  p.stock = n.has("stock") ? n["stock"].color() : p.trim;
  p.wood = n.has("wood") ? n["wood"].color() : Color{138, 88, 48};
  // The key's presence alone switches two-tone on. Without it `second` still gets the body colour,
  // since the drawing uses `second` for the lower piece of tubes and pistols either way.
  p.two_tone = n.has("second");
  p.second = p.two_tone ? n["second"].color() : p.body;
  // Without this key the colour list stays empty, which the drawing takes as no camouflage.
  if (n.has("camo")) n["camo"].each([&](const Node& c) { p.camo.colors.push_back(c.color()); });
}

/// A list of names, each setting the flag it names.
void set_named(const Node& list, std::initializer_list<std::pair<const char*, bool*>> flags) {
  list.each([&](const Node& n) {
    const std::string name = n.text();
    std::string known;
    for (const auto& [key, flag] : flags) {
      if (name == key) {
        *flag = true;
        // Leaves the lambda for this one name; the names after it in the list are still checked.
        return;
      }
      known += std::string(known.empty() ? "" : ", ") + key;
    }
    n.fail("\"" + name + "\" is not one of " + known);
  });
}

}  // namespace

GunDescription read_description(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw DescriptionError(file.string() + ": cannot be read");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw DescriptionError(file.string() + ": not JSON: " + e.what());
  }
  // The Nodes below point into j, so j has to live as long as they are used.
  Node root(j, file.string(), "");
  root.only({"look", "colors", "body", "barrel", "loader", "tank", "stock", "foregrip", "sight", "handle", "trigger",
             "parts", "lid", "fire", "family", "mechanism", "features"});
  GunDescription d;
  d.name = file.stem().string();
  d.look = root["look"].text();
  read_colors(root["colors"], d.colors);

  Node body = root["body"];
  body.only({"kind", "length", "height"});
  d.body = body["kind"].kind({"speedball", "tube", "carbine", "block", "pistol", "bullpup", "rifle"});
  d.body_length = body["length"].number(3.5, 9);
  if (body.has("height")) d.body_height = body["height"].number(0.8, 1.8);

  Node barrel = root["barrel"];
  barrel.only({"kind", "length", "ports"});
  d.barrel = barrel["kind"].kind({"ported", "shroud", "plain", "fluted"});
  d.barrel_length = barrel["length"].number(2, 9);
  // No "ports" key means none at all, not the struct's default of 6.
  d.ports = barrel.has("ports") ? static_cast<int>(barrel["ports"].number(0, 16)) : 0;

  Node loader = root["loader"];
  loader.only({"kind", "size"});
  d.loader = loader["kind"].kind({"tall_hopper", "round_hopper", "lidded_hopper", "magazine", "clear_magazine", "drum"});
  if (loader.has("size")) d.loader_size = loader["size"].number(1, 4.5);

  Node tank = root["tank"];
  tank.only({"kind", "length"});
  d.tank = tank["kind"].kind({"back", "front", "under", "stock"});
  d.tank_length = tank["length"].number(2, 6);

  if (root.has("stock")) d.stock = root["stock"].kind({"none", "solid", "wood", "skeleton", "collapsible"});
  if (root.has("foregrip")) d.foregrip = root["foregrip"].kind({"none", "vertical", "handguard", "wood"});
  if (root.has("sight")) {
    Node sight = root["sight"];
    // A sight is either a plain word or an object with a length. The plain "scope" keeps the
    // default length of 5; the object form accepts no other kind than a scope.
    if (sight.has("kind")) {
      sight.only({"kind", "length"});
      d.sight = sight["kind"].kind({"scope"});
      d.scope_length = sight["length"].number(3, 8);
    } else {
      d.sight = sight.kind({"none", "red_dot", "scope", "iron"});
    }
  }
  d.handle = root["handle"].kind({"knob", "side", "pump", "bolt", "slide"});
  if (root.has("trigger")) d.trigger = root["trigger"].kind({"blade", "curved"});
  if (root.has("parts"))
    set_named(root["parts"], {{"selector", &d.selector},
                              {"hammer", &d.hammer},
                              {"launcher", &d.launcher},
                              {"rail", &d.rail},
                              {"mag_release", &d.mag_release}});
  if (root.has("features")) {
    Features& k = d.features;
    set_named(root["features"], {{"shake_to_seat", &k.shake_to_seat},
                                  {"hold_open", &k.hold_open},
                                  {"drop_releases_bolt", &k.drop_releases_bolt},
                                  {"top_round", &k.top_round},
                                  {"woods_echo", &k.woods_echo}});
  }
  if (root.has("lid")) {
    Node lid = root["lid"];
    lid.only({"object", "rounds"});
    d.lid = true;
    d.lid_object = lid["object"].kind({game::part::hopper_lid, game::part::sniper_lid});
    // Ten is what the lidded hopper's window is laid out for: two rows of five.
    d.lid_rounds = static_cast<int>(lid["rounds"].number(0, 10));
  }
  if (root.has("family")) d.family = root["family"].kind({"generic", "ak", "m4a1", "de", "p250", "st"});
  Node fire = root["fire"];
  fire.only({"rounds", "modes", "safety", "sound", "rate"});
  d.fire.rounds = static_cast<int>(fire["rounds"].number(1, 500));
  d.fire.modes = fire["modes"].kind({"semi", "semi & full"});
  d.fire.starts_safe = fire["safety"].kind({"on", "off"}) == "on";
  d.fire.sound = fire["sound"].text();
  if (d.fire.sound.empty()) fire["sound"].fail("expected a sound recipe's name");
  d.fire.rate = fire["rate"].number(0.05, 1);
  // From here on sections are held against each other. The selector flag comes from "parts" and
  // d.lid from the presence of "lid", so these checks cannot move above those reads.
  if (d.fire.modes == "semi & full" && !d.selector) fire["modes"].fail("a gun with two fire modes needs a \"selector\" part");
  // A family member's single-mode pistols carry a safety lever of their own.
  if (d.fire.modes == "semi" && d.selector && d.family.empty())
    fire["modes"].fail("a selector lever on a single-mode gun would offer a mode it lacks");
  if (d.fire.starts_safe && !d.selector) fire["safety"].fail("a gun that starts safe needs a \"selector\" part");
  if (d.loader == "lidded_hopper" && !d.lid) root["loader"]["kind"].fail("a lidded hopper needs a \"lid\"");
  if (d.stock != "none" && d.body == "bullpup") root["stock"].fail("a bullpup's body is its stock");
  if (j.contains("mechanism")) read_mechanism(j.at("mechanism"), file.string(), d);
  const bool box_magazine = d.loader == "magazine" || d.loader == "clear_magazine";
  // A drum does not count as a box magazine here, nor does a hopper.
  if ((d.features.shake_to_seat || d.features.top_round || d.mag_release) && !box_magazine)
    root["loader"]["kind"].fail("shaking a magazine home, its top round and a release button need a box magazine");
  if (d.features.drop_releases_bolt && !d.features.hold_open)
    root["features"].fail("a magazine can only release a handle that is held open");
  return d;
}

}  // namespace gun_art
