// Every content file loads: each scene, template, clip, sprite sheet and sound recipe under content/ goes through
// the loader, so that a broken file fails here with its file and JSON path rather than when a user first opens it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/runtime/runtime.hpp"
#include "engine/audio/sound_bank.hpp"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// The resource names of the JSON files below `folder`, without ".json" ("guns/Paintball_gun_1"), sorted.
std::vector<std::string> names_below(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    names.push_back(fs::relative(entry.path(), folder).replace_extension().generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// Loads every content file through the loader, each in a world of its own; what fails is listed as the
/// loader's message (file, JSON path and fault).
std::vector<std::string> content_faults(const fs::path& content) {
  std::vector<std::string> faults;
  auto attempt = [&](const std::function<void(app::Runtime&)>& load) {
    try {
      app::RuntimeOptions options;
      options.content_dir = content;
      app::Runtime runtime(options);
      load(runtime);
    } catch (const std::exception& e) {
      faults.emplace_back(e.what());
    }
  };
  for (const std::string& scene : names_below(content / "scenes"))
    attempt([&](app::Runtime& r) { r.world().load_scene(scene); });
  for (const std::string& path : names_below(content / "templates"))
    attempt([&](app::Runtime& r) { r.world().instantiate(eng::TemplateRef{path}, {}, {}); });
  for (const char* kind : {"clips", "sprites"}) {
    for (const std::string& sheet : names_below(content / kind)) {
      attempt([&](app::Runtime& r) {
        eng::Resources& resources = r.world().resources();
        const auto& entries = resources.json(std::string(kind) + "/" + sheet + ".json");
        if (!entries.is_object()) throw std::runtime_error(std::string(kind) + "/" + sheet + ".json: /: expected an object");
        for (auto it = entries.begin(); it != entries.end(); ++it) {
          const std::string path = sheet + "/" + it.key();
          if (std::string_view(kind) == "clips")
            (void)resources.clip(path);
          else
            (void)resources.sprite(path)->shapes();  // read now, not when the sprite is first drawn
        }
      });
    }
  }
  attempt([&](app::Runtime& r) {
    eng::SoundBank& sounds = r.world().resources().sounds();
    for (const std::string& name : sounds.names()) {
      try {
        (void)sounds.length_seconds(name);
      } catch (const std::exception& e) {
        faults.emplace_back(e.what());
      }
    }
  });
  return faults;
}

TEST(Content, EverySceneTemplateClipSpriteAndSoundLoads) {
  const fs::path content = app::Runtime::default_content_dir();
  ASSERT_FALSE(names_below(content / "templates").empty());
  EXPECT_THAT(content_faults(content), IsEmpty());
}

/// A copy of the real content with broken files written over it.
class BrokenContent : public ::testing::Test {
 protected:
  BrokenContent() {
    copy_ = fs::temp_directory_path() / ("paintball-broken-content-" + std::to_string(::getpid()));
    fs::remove_all(copy_);
    fs::copy(app::Runtime::default_content_dir(), copy_, fs::copy_options::recursive);
  }
  ~BrokenContent() override { fs::remove_all(copy_); }
  void write(const std::string& path, const std::string& text) { std::ofstream(copy_ / path) << text; }
  fs::path copy_;
};

TEST_F(BrokenContent, EachBrokenFileIsNamedWithItsJsonPath) {
  // A gun template whose trigger names a sound that does not exist, deep in its tree.
  const fs::path gun = copy_ / "templates/guns/Paintball_gun_3.json";
  nlohmann::json t = nlohmann::json::parse(std::ifstream(gun));
  t["components"][0]["scrFIRE"] = 7;
  std::ofstream(gun) << t.dump();
  write("clips/loader.json", R"({"bar": {"length": 0}})");
  write("sprites/ui.json", R"({"dot": {"shapes": [{"circle": [0, 0]}]}})");
  write("sounds/piano_13.json", R"({"length": "long"})");
  write("templates/Prefab/ShakePhone.json", R"({"name": "ShakePhone", "colour": 1})");

  const std::vector<std::string> faults = content_faults(copy_);
  EXPECT_THAT(faults, Contains(AllOf(HasSubstr("templates/guns/Paintball_gun_3.json"), HasSubstr("/components/0/scrFIRE"))));
  EXPECT_THAT(faults, Contains(AllOf(HasSubstr("clips/loader.json"), HasSubstr("/bar"))));
  EXPECT_THAT(faults, Contains(AllOf(HasSubstr("sprites/ui.json"), HasSubstr("/dot/shapes/0/circle"))));
  EXPECT_THAT(faults, Contains(HasSubstr("sounds/piano_13.json")));
  EXPECT_THAT(faults, Contains(AllOf(HasSubstr("templates/Prefab/ShakePhone.json"), HasSubstr("/colour"))));
  // The scenes that place the broken menu template and sprites fail too, each once.
  EXPECT_GE(faults.size(), 5u);
}

}  // namespace
}  // namespace game_test
