// Renders a sound recipe into samples: noise, tones, notes and scattered events, shaped, filtered and looped.
// Called by the sound bank the first time a clip is asked for; the result depends only on the recipe and the seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/sound_recipe.hpp"

namespace eng {

class Synthesizer {
 public:
  explicit Synthesizer(int sample_rate = 48000);

  /// The clip's samples, within -1..1; `seed` picks its noise (the bank seeds it from the clip name).
  [[nodiscard]] std::vector<float> render(const SoundRecipe& recipe, std::uint64_t seed) const;

  /// Number of samples render() gives for `recipe`, known without rendering.
  [[nodiscard]] std::size_t clip_samples(const SoundRecipe& recipe) const;

  /// About how many sample steps render() takes for `recipe` (a sample of each partial, filter and level pass
  /// counts one; random events at their expected rate), known without rendering. Render time grows with it.
  [[nodiscard]] double work(const SoundRecipe& recipe) const;

 private:
  struct Instance;

  [[nodiscard]] std::size_t samples_for(double seconds) const;
  [[nodiscard]] std::vector<float> render_layer(const SoundLayer& layer, const Instance& instance) const;
  /// work() of one layer rendered for `instance` (its length and room), and the samples it comes out as.
  [[nodiscard]] double layer_work(const SoundLayer& layer, const Instance& instance, std::size_t& samples) const;
  [[nodiscard]] std::vector<float> render_noise(const NoiseLayer& noise, std::uint64_t seed, std::size_t count) const;
  [[nodiscard]] std::vector<float> render_tone(const ToneLayer& tone, double hz, std::size_t count) const;
  [[nodiscard]] std::vector<float> render_notes(const NotesLayer& notes, std::uint64_t seed) const;
  [[nodiscard]] std::vector<float> render_scatter(const ScatterLayer& scatter, std::uint64_t seed,
                                                  std::optional<std::size_t> count) const;
  void apply_filter(const Filter& filter, std::uint64_t seed, std::vector<float>& samples) const;
  void apply_level(const SoundLayer& layer, std::uint64_t seed, std::vector<float>& samples) const;

  int sample_rate_;
};

}  // namespace eng
