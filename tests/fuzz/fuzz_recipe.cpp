// Fuzz target: a sound recipe, read against the real shapes and, when cheap enough, rendered. Every fault is a
// ContentError; a rendered clip is as long as it says and holds finite samples within -1..1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/runtime/runtime.hpp"
#include "engine/audio/recipe_reader.hpp"
#include "engine/audio/synthesizer.hpp"
#include "engine/content_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const eng::RecipeReader reader(app::Runtime::default_content_dir() / "sounds");
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const eng::SoundRecipe recipe = reader.parse(text, "fuzz.json");
    const eng::Synthesizer synthesizer;
    // Each input must run in well under a second; the reader's own limit allows a few seconds of rendering.
    if (synthesizer.work(recipe) > 4e6) return 0;
    const auto samples = synthesizer.render(recipe, 7);
    if (samples.size() != synthesizer.clip_samples(recipe)) std::abort();
    for (const float s : samples)
      if (!std::isfinite(s) || std::abs(s) > 1.f) std::abort();
  } catch (const eng::ContentError&) {
  }
  return 0;
}
