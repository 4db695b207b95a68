// The sound bank: finds the recipe of a clip name in content/sounds, renders it on first use and keeps it.
// Called on the main thread by the sound sources (and tools); the mixer plays what it hands out.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/recipe_reader.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/audio/synthesizer.hpp"

namespace eng {

class SoundBank {
 public:
  /// A bank over the recipes in `sounds_dir` (content/sounds); nothing is read or rendered yet.
  explicit SoundBank(std::filesystem::path sounds_dir, int sample_rate = 48000);

  /// Whether a recipe exists for `name` ("shot_1" is sounds_dir/shot_1.json).
  [[nodiscard]] bool has(std::string_view name) const;
  /// The clip, rendered on first use and cached; throws ContentError naming the file and JSON path of a bad recipe,
  /// or the file of a missing one.
  [[nodiscard]] SoundClipPtr get(std::string_view name);
  /// The clip's length, read from its recipe without rendering it.
  [[nodiscard]] double length_seconds(std::string_view name);
  /// Every clip name in the folder, sorted (shared shapes are not clips).
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  [[nodiscard]] std::filesystem::path file_of(std::string_view name) const;
  [[nodiscard]] SoundRecipe read(std::string_view name) const;

  std::filesystem::path folder_;
  int sample_rate_;
  RecipeReader reader_;
  Synthesizer synthesizer_;
  std::map<std::string, SoundClipPtr, std::less<>> clips_;
  std::map<std::string, double, std::less<>> lengths_;
};

}  // namespace eng
