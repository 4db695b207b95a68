// Reads sound recipe files (JSON) into SoundRecipe, expanding shared shapes and their parameters.
// Called by the sound bank; every fault of a recipe is a ContentError naming the file and the JSON path.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/sound_recipe.hpp"

namespace eng {

/// The most sample steps (Synthesizer::work) one clip may take to render: two and a half times the menu music,
/// the heaviest clip of the game (80 million steps, about a second in a release build).
inline constexpr double kMaxRecipeWork = 200e6;

struct ShapeDocuments;

class RecipeReader {
 public:
  /// Reads recipes whose shapes live in `sounds_dir`/shapes. Each shape file is read once and kept, so a reader
  /// serves one thread at a time.
  explicit RecipeReader(std::filesystem::path sounds_dir);
  ~RecipeReader();

  /// Reads and checks one recipe file.
  [[nodiscard]] SoundRecipe read(const std::filesystem::path& file) const;
  /// Checks recipe `text`; `file` is the name errors give.
  [[nodiscard]] SoundRecipe parse(const std::string& text, const std::string& file) const;

 private:
  std::filesystem::path shapes_dir_;
  std::unique_ptr<ShapeDocuments> shapes_;
};

}  // namespace eng
