// The guns' art as a user and a template builder rely on it: the checked-in files are what the generator makes
// now, every outline can be filled, every catalogue gun has the moving parts its behaviour needs, and a bad
// description is refused with its file and JSON path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "apps/draw/shape_batch.hpp"
#include "game/core/gun_catalogue.hpp"
#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/gun_generator.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path content = GUN_ART_CONTENT;

// In catalogue (and menu) order.
const std::vector<std::string> catalogue = {
    "Paintball_gun_19", "Paintball_gun_18", "Paintball_gun_16", "Paintball_gun_14", "Paintball_gun_1",
    "Paintball_gun_15", "Paintball_gun_20", "Paintball_gun_8",  "Paintball_gun_3",  "Paintball_gun_4",
    "Paintball_gun_5",  "Paintball_gun_6",  "Paintball_gun_7",  "Paintball_gun_9",  "Paintball_gun_10",
    "Paintball_gun_11", "Paintball_gun_12", "Paintball_gun_13", "Paintball_gun_17", "Sniper_Paintball_gun_2"};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json load(const fs::path& p) { return Json::parse(slurp(p)); }

class ScratchFolder {
 public:
  ScratchFolder() : path_(fs::temp_directory_path() / ("gun_art_test_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(GunArt, CheckedInFilesAreWhatTheGeneratorMakes) {
  ScratchFolder out;
  auto written = gun_art::generate(content, out.path());
  std::set<fs::path> made(written.begin(), written.end());
  for (const auto& rel : written)
    EXPECT_TRUE(slurp(out.path() / rel) == slurp(content / rel)) << rel << " is out of date: run gun_art";
  // Layouts, templates and clips are all generated, so one left from a removed description would be a gun of
  // no description.
  for (const char* folder : {"guns/layout", "templates/guns", "clips/guns"})
    for (const auto& e : fs::directory_iterator(content / folder))
      EXPECT_TRUE(made.count(fs::relative(e.path(), content))) << e.path() << " is made by no description";
}

TEST(GunArt, EachDescriptionFiresAsItsCatalogueRowSays) {
  for (int g = 0; g < game::kGunCount; ++g) {
    const std::string gun(game::gun_name(g));
    ASSERT_EQ(gun, catalogue[static_cast<std::size_t>(g)]);
    const auto d = gun_art::read_description(content / "guns" / (gun + ".json"));
    const std::string text(game::gun_description(g));
    EXPECT_NE(text.find("MAGAZINE SIZE: " + std::to_string(d.fire.rounds) + " rnds"), std::string::npos) << gun;
    EXPECT_EQ(text.ends_with("Semi & Full Auto"), d.fire.modes == "semi & full") << gun;
    // Where the toolbar has no LOCK button nothing could take the safety off, so the gun starts with it off.
    EXPECT_EQ(game::shows_toolbar_button(g, 3), d.fire.starts_safe) << gun;
    const Json t = load(content / "templates/guns" / (gun + ".json"));
    EXPECT_EQ(t["name"], gun);
    EXPECT_EQ(t["components"][0].contains("scrLOCK"), game::shows_toolbar_button(g, 3)) << gun;
  }
}

TEST(GunArt, EveryOutlineCanBeFilled) {
  std::vector<fs::path> sheets = {content / "sprites/guns/menu.json", content / "sprites/guns/rounds.json"};
  for (const auto& gun : catalogue) sheets.push_back(content / "sprites/guns" / (gun + ".json"));
  std::vector<int> indices;
  for (const auto& sheet : sheets) {
    ASSERT_TRUE(fs::exists(sheet)) << sheet;
    Json j = load(sheet);
    for (auto& [name, sprite] : j.items()) {
      ASSERT_FALSE(sprite["shapes"].empty()) << sheet << " " << name;
      for (std::size_t i = 0; i < sprite["shapes"].size(); ++i) {
        const Json& shape = sprite["shapes"][i];
        if (!shape.contains("poly")) continue;
        std::vector<draw::Point> points;
        for (const auto& p : shape["poly"]) points.push_back({p[0].get<float>(), p[1].get<float>()});
        EXPECT_TRUE(draw::ShapeBatch::triangulate(points, indices)) << sheet << " " << name << " shape " << i;
      }
    }
  }
}

struct Expected {
  std::string gun;
  bool lock;
  std::string lid;  // the lid's object, "" for none
  std::size_t loose_rounds;
};

TEST(GunArt, EachGunHasTheMovingPartsItsBehaviourNeeds) {
  // Every gun with two fire modes carries the lever that changes them.
  std::vector<Expected> unusual = {{"Paintball_gun_17", false, "PanelDown", 10},
                                   {"Sniper_Paintball_gun_2", false, "PanelUp", 5}};
  for (const auto& gun : catalogue) {
    Expected want{gun, true, "", 0};
    for (const auto& s : unusual)
      if (s.gun == gun) want = s;
    Json layout = load(content / "guns/layout" / (gun + ".json"));
    std::map<std::string, Json> objects;
    for (const auto& p : layout["parts"])
      if (p.contains("object")) objects[p["object"]] = p;
    for (const char* needed : {"trigger", "rel_button", "clip", "MuzzleGO"})
      EXPECT_TRUE(objects.count(needed)) << gun << " has no " << needed;
    EXPECT_EQ(objects.count("lock") == 1, want.lock) << gun;
    EXPECT_EQ(objects.count("PanelDown") + objects.count("PanelUp"), want.lid.empty() ? 0u : 1u) << gun;
    if (!want.lid.empty()) {
      EXPECT_TRUE(objects.count(want.lid)) << gun << " lid";
    }
    std::size_t loose = 0, seen_through = 0;
    for (const auto& r : layout.value("rounds", Json::array())) {
      if (r["objects"] == "top_round_") continue;  // the one round on a magazine's lips
      (r["objects"] == "MetakT" ? seen_through : loose) += r["positions"].size();
      if (r["objects"] == "MetakT") {
        EXPECT_EQ(r["parent"], "magazine") << gun;
      }
    }
    EXPECT_EQ(loose, want.loose_rounds) << gun;
    EXPECT_TRUE(seen_through == 0 || seen_through == 30) << gun;
    // Life size: the marker spans most of the 17.8 by 10 units the camera shows.
    const Json& b = layout["bounds"];
    EXPECT_GE(b[2].get<double>() - b[0].get<double>(), 12.5) << gun;
    EXPECT_LE(b[2].get<double>() - b[0].get<double>(), 16.5) << gun;
    EXPECT_LE(b[3].get<double>() - b[1].get<double>(), 9.2) << gun;
  }
}

// Every scene-set flag of the magazine, the lid, the handle and the trigger that says which mechanism a gun has is
// set by at least one of the twenty guns (a flag no gun sets is a behaviour nobody meets).
TEST(GunArt, EveryMechanismFlagIsCarriedByAGun) {
  const std::map<std::string, std::vector<std::string>> flags = {
      {"clip_script", {"ImaShake", "ImaPoklopac", "Sniper", "gun_17_clip_scripts", "clipButton", "releaseBolt", "naKlik",
                       "metakSarzer", "Transp"}},
      {"mguntrigger", {"BoltBack", "objToMove", "SndEfekti", "PaintballGun17", "Transp", "lockFree", "ak47_lock"}},
      {"gizmo", {"sniper", "Transp", "pistol"}},
      {"PanelUp", {"sniper", "gun_17"}},
      {"pozoviSarzer", {}}};
  std::map<std::string, int> carried;  // "class.field" (or the class) to the number of guns
  std::function<void(const Json&)> walk = [&](const Json& o) {
    for (const auto& c : o.value("components", Json::array())) {
      auto it = flags.find(c["type"]);
      if (it == flags.end()) continue;
      ++carried[it->first];
      for (const auto& f : it->second)
        if (c.contains(f) && c[f] != false) ++carried[it->first + "." + f];
    }
    for (const auto& child : o.value("children", Json::array())) walk(child);
  };
  for (const auto& gun : catalogue) walk(load(content / "templates/guns" / (gun + ".json")));
  for (const auto& [type, fields] : flags) {
    EXPECT_GT(carried[type], 0) << type;
    for (const auto& f : fields) EXPECT_GT(carried[type + "." + f], 0) << type << "." << f << " is set by no gun";
  }
  EXPECT_GE(carried["clip_script.ImaShake"], 5) << "magazines pushed home by a shake";
}

TEST(GunArt, NeighboursInTheMenuLookDifferent) {
  for (std::size_t i = 0; i + 1 < catalogue.size(); ++i) {
    auto a = gun_art::read_description(content / "guns" / (catalogue[i] + ".json"));
    auto b = gun_art::read_description(content / "guns" / (catalogue[i + 1] + ".json"));
    double dr = a.colors.body.r - b.colors.body.r, dg = a.colors.body.g - b.colors.body.g,
           db = a.colors.body.b - b.colors.body.b;
    EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 80) << a.name << " and " << b.name << " share a colour";
    EXPECT_FALSE(a.body == b.body && a.loader == b.loader) << a.name << " and " << b.name << " share a shape";
  }
}

struct BadCase {
  std::string change;  // replaces the barrel entry of a good description
  std::string where;   // expected in the message after the file name
};

TEST(GunArt, BadDescriptionNamesFileAndPath) {
  const std::vector<BadCase> cases = {
      {R"("barrel": {"kind": "laser", "length": 5})", ": /barrel/kind: \"laser\" is not one of"},
      {R"("barrel": {"kind": "plain", "length": 50})", ": /barrel/length: expected a number"},
      {R"("barrel": {"kind": "plain", "lenght": 5})", ": /barrel/lenght: unknown key"},
      {R"("barrel": {"kind": "plain"})", ": /barrel: missing \"length\""},
      {R"("barrel": "plain")", ": /barrel: expected an object"},
      {R"("barrel": {"kind": "plain", "length": 5}, "fire": {"rounds": 200, "modes": "semi & full", "safety": "off",
          "sound": "shot_1", "rate": 0.1})",
       ": /fire/modes: a gun with two fire modes needs a \"selector\" part"},
      {R"("barrel": {"kind": "plain", "length": 5}, "fire": {"rounds": 200, "modes": "semi", "safety": "on",
          "sound": "shot_1", "rate": 0.1})",
       ": /fire/safety: a gun that starts safe needs a \"selector\" part"},
      {R"("barrel": {"kind": "plain", "length": 5}, "fire": {"rounds": 200, "modes": "auto", "safety": "off",
          "sound": "shot_1", "rate": 0.1})",
       ": /fire/modes: \"auto\" is not one of"},
  };
  const std::string good = slurp(content / "guns/Paintball_gun_19.json");
  ScratchFolder dir;
  for (const auto& c : cases) {
    Json j = Json::parse(good);
    j.erase("barrel");
    if (c.change.find("\"fire\"") != std::string::npos) j.erase("fire"), j.erase("parts");
    std::string text = j.dump();
    text.insert(1, c.change + ",");
    fs::path file = dir.path() / "Bad_gun.json";
    std::ofstream(file) << text;
    try {
      (void)gun_art::read_description(file);
      ADD_FAILURE() << "accepted " << c.change;
    } catch (const gun_art::DescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string() + c.where), std::string::npos) << e.what();
    }
  }
  Json dark = Json::parse(good);
  dark["colors"]["tank"] = "#202020";
  fs::path file = dir.path() / "Dark_tank.json";
  std::ofstream(file) << dark.dump();
  EXPECT_THROW((void)gun_art::read_description(file), gun_art::DescriptionError);
}

}  // namespace
