/*
 * Reads each gun description in name order, draws its parts, and writes the JSON files that depend
 * on them. Within a gun, one GunArt feeds the sprite sheet, then the menu picture, whose bounds go
 * into both the layout and the template. Menu pictures pile up over the loop and are written once
 * after it, along with the shared model prefabs and the paint rounds. Output goes through write(),
 * which also records the path for the returned list.
 */
#include "tools/gun_art/gun_generator.hpp"

#include <algorithm>
#include <fstream>
#include <map>

#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/gun_drawing.hpp"
#include "tools/gun_art/gun_template.hpp"
#include "tools/gun_art/model_template.hpp"

namespace gun_art {

namespace {

using Json = nlohmann::ordered_json;

// Short values and whole shapes stay on one line, so a sheet reads one shape a line and diffs stay small.
void pretty(const Json& j, std::string& out, int indent) {
  std::string compact = j.dump();
  bool shape = j.is_object() && (j.contains("poly") || j.contains("circle"));
  // The 100 bytes count the value alone, not its indent or key, so a printed line can be longer.
  if (j.is_primitive() || shape || compact.size() <= 100) {
    out += compact;
    return;
  }
  std::string pad(indent + 2, ' ');
  bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  std::size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += pad;
    // Only objects have keys: asking an array's iterator for one throws. Dumping the key as JSON
    // adds its quotes and escapes.
    if (object) out += Json(it.key()).dump() + ": ";
    pretty(it.value(), out, indent + 2);
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + (object ? "}" : "]");
}

void write(const std::filesystem::path& out, const std::filesystem::path& rel, const Json& j,
           std::vector<std::filesystem::path>& written) {
  std::filesystem::create_directories((out / rel).parent_path());
  std::string text;
  pretty(j, text, 0);
  // Binary mode keeps "\n" as it is on Windows, so the same input gives the same bytes everywhere.
  std::ofstream(out / rel, std::ios::binary) << text << "\n";
  written.push_back(rel);
}

// Rounds to three decimals: 1.23456 becomes 1.235. A tiny negative such as -0.0004 rounds to -0.0,
// which would print with its sign, so zero is replaced by a plain 0.0.
Json point(Vec v) {
  auto r = [](double x) {
    double y = std::round(x * 1000) / 1000;
    return y == 0 ? 0.0 : y;
  };
  return Json::array({r(v.x), r(v.y)});
}

Json layout_of(const GunDescription& d, const GunArt& art, const Sketch& menu) {
  const std::string sheet = "guns/" + d.name;
  Json l;
  l["gun"] = d.name;
  l["look"] = d.look;
  l["sheet"] = sheet;
  l["menu"] = "guns/menu/" + d.name;
  l["bounds"] = menu.bounds();
  l["muzzle"] = point(art.muzzle);
  l["ejection"] = point(art.ejection);
  l["tank_tint"] = "#3273e1";
  Json parts = Json::array();
  for (const PartArt& p : art.parts) {
    Json j;
    j["name"] = p.name;
    j["sprite"] = sheet + "/" + p.name;
    // Object, parent and motion are written only when set, so a reader must treat a missing key as
    // empty.
    if (!p.object.empty()) j["object"] = p.object;
    if (!p.parent.empty()) j["parent"] = p.parent;
    j["position"] = point(p.position);
    j["layer"] = p.layer;
    j["order"] = p.order;
    j["box"] = p.sketch.bounds();
    if (!p.motion.empty()) j["motion"] = p.motion;
    parts.push_back(std::move(j));
  }
  l["parts"] = std::move(parts);
  Json rounds = Json::array();
  for (const RoundSet& r : art.rounds) {
    if (r.positions.empty()) continue;
    Json j;
    j["objects"] = r.prefix;
    j["count"] = r.positions.size();
    if (!r.parent.empty()) j["parent"] = r.parent;
    j["order"] = r.order;
    Json at = Json::array();
    for (Vec v : r.positions) at.push_back(point(v));
    j["positions"] = std::move(at);
    rounds.push_back(std::move(j));
  }
  if (!rounds.empty()) l["rounds"] = std::move(rounds);
  return l;
}

// The whole gun at rest, parts in drawing order and the visible rounds in the first paint colour.
Sketch menu_picture(const GunArt& art) {
  std::vector<const PartArt*> order;
  for (const PartArt& p : art.parts)
    if (p.layer == "Gun") order.push_back(&p);
  // Stable, so parts of equal order keep their sequence in art.parts.
  std::stable_sort(order.begin(), order.end(), [](const PartArt* a, const PartArt* b) { return a->order < b->order; });
  auto place = [&](const std::string& name) {
    for (const PartArt& p : art.parts)
      if (p.name == name) return p.position;
    return Vec{};
  };
  const Sketch round = draw_round(1);
  Sketch menu;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const PartArt& p = *order[i];
    // A child's position is relative to its parent, so the parent's place is added to it.
    menu.add(p.sketch, p.parent.empty() ? p.position : place(p.parent) + p.position);
    // Rounds go in just after the last part drawn below them.
    for (const RoundSet& r : art.rounds) {
      // A set goes into the gap where its order is above this part's and not above the next one's.
      // With parts at 1, 3 and 5, rounds of order 3 are drawn after part 1 and so lie beneath part
      // 3.
      if (r.order <= p.order || (i + 1 < order.size() && r.order > order[i + 1]->order)) continue;
      Vec base = r.parent.empty() ? Vec{} : place(r.parent);
      for (Vec v : r.positions) menu.add(round, base + v);
    }
  }
  return menu;
}

}  // namespace

std::vector<std::filesystem::path> generate(const std::filesystem::path& content, const std::filesystem::path& out) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(content / "guns"))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the menu sheet and the returned list the same on
  // every run.
  std::sort(files.begin(), files.end());

  std::vector<std::filesystem::path> written;
  Json menus;
  for (const auto& file : files) {
    GunDescription d = read_description(file);
    GunArt art = draw_gun(d);
    const bool model = is_model_gun(d);
    // Must come before the sheet, menu and layout, which all read art.parts.
    if (model) add_model_parts(d, art);
    Json sheet;
    for (const PartArt& p : art.parts) sheet[p.name] = p.sketch.to_json();
    write(out, "sprites/guns/" + d.name + ".json", sheet, written);
    Sketch menu = menu_picture(art);
    menus[d.name] = menu.to_json(true);
    write(out, "guns/layout/" + d.name + ".json", layout_of(d, art, menu), written);
    write(out, "templates/guns/" + d.name + ".json",
          model ? model_template(d, art, menu.bounds()) : gun_template(d, art, menu.bounds()), written);
    write(out, "clips/guns/" + d.name + ".json", model ? model_clips(d, art) : gun_clips(d, art), written);
  }
  for (const auto& [rel, file] : model_prefabs()) write(out, rel, file, written);
  write(out, "sprites/guns/menu.json", menus, written);
  Json rounds;
  for (int i = 1; i <= paint_colors; ++i) rounds["round_" + std::to_string(i)] = draw_round(i).to_json();
  write(out, "sprites/guns/rounds.json", rounds, written);
  return written;
}

}  // namespace gun_art
