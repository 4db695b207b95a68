#include "engine/audio/sound_bank.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/audio/noise_source.hpp"
#include "engine/content_error.hpp"

namespace eng {

namespace {

constexpr std::string_view recipe_extension = ".json";

// Clip names are file names in one folder: nothing that could climb out of it.
bool is_clip_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

SoundBank::SoundBank(std::filesystem::path sounds_dir, int sample_rate)
    : folder_(std::move(sounds_dir)), sample_rate_(sample_rate), reader_(folder_), synthesizer_(sample_rate) {}

std::filesystem::path SoundBank::file_of(std::string_view name) const {
  return folder_ / (std::string(name) + std::string(recipe_extension));
}

bool SoundBank::has(std::string_view name) const {
  std::error_code error;
  return is_clip_name(name) && std::filesystem::is_regular_file(file_of(name), error);
}

SoundRecipe SoundBank::read(std::string_view name) const {
  if (!has(name)) {
    throw ContentError(is_clip_name(name) ? file_of(name).string() : std::string(name), "",
                       "no sound recipe of this name in " + folder_.string());
  }
  return reader_.read(file_of(name));
}

SoundClipPtr SoundBank::get(std::string_view name) {
  if (const auto it = clips_.find(name); it != clips_.end()) {
    return it->second;
  }
  const SoundRecipe recipe = read(name);
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::string(name);
  clip->sample_rate = sample_rate_;
  clip->samples = synthesizer_.render(recipe, NoiseSource::seed_for(name));
  clip->seamless_loop = recipe.seam != SoundRecipe::Seam::none;
  for (int v = 1; v < recipe.variants; ++v) {
    auto take = std::make_shared<SoundClip>(*clip);
    take->samples = synthesizer_.render_variant(recipe, NoiseSource::seed_for(name), v);
    clip->variants.push_back(std::move(take));
  }
  SoundClipPtr shared = std::move(clip);
  clips_.emplace(std::string(name), shared);
  return shared;
}

double SoundBank::length_seconds(std::string_view name) {
  if (const auto it = clips_.find(name); it != clips_.end()) {
    return it->second->seconds();
  }
  if (const auto it = lengths_.find(name); it != lengths_.end()) {
    return it->second;
  }
  const double seconds = static_cast<double>(synthesizer_.clip_samples(read(name))) / sample_rate_;
  lengths_.emplace(std::string(name), seconds);
  return seconds;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const auto& path = entry.path();
    if (entry.is_regular_file() && path.extension() == recipe_extension && is_clip_name(path.stem().string())) {
      names.push_back(path.stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
